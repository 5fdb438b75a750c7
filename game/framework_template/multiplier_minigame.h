#pragma once
// What the wheel and the arrow bar share: a pointer that moves while the game runs, a watch at
// the end of every frame that reads the multiplier under it, and the report of each change
// (once, with the arrow-change jingle). Taking the reward is the listener's business.
//
// Only a full stop forgets the last multiplier, so after a partial stop the next start does
// not report the one it starts on until the pointer reaches another.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/sequence/sequence.h"

namespace Engine::UI {
class CanvasGroup;
}

namespace Brightkit {

class AudioDataManager;

struct MultiplierMinigameDef {
    const AudioDataManager* audioDataManager = nullptr;
    Engine::UI::CanvasGroup* canvasGroup = nullptr;
};

class MultiplierMinigame : public Engine::Component {
public:
    static constexpr float NoMultiplier = -1;

    Engine::Event<float> OnGameStateChanged;

    // Puts the pointer at its start, shows the game, restarts the watch, moves the pointer.
    void StartMinigame();
    // Stops the watch and the pointer; a full stop also forgets the multiplier and hides.
    void StopMinigame(bool isFullDeactivate);
    void TryToChangeMultiplier(float newMultiplierValue);
    void SetActiveCanvasGroup(bool isActive);

    float PrevMultiplier() const { return _prevMultiplier; }
    bool IsWatching() const { return _watch.IsRunning(); }

protected:
    explicit MultiplierMinigame(MultiplierMinigameDef def);

    virtual void ResetPointer() = 0;
    virtual void SetPointerMoving(bool isMoving) = 0;
    // Reads the pointer; runs at the end of every frame while the game runs.
    virtual void Watch() = 0;

private:
    Engine::Sequence WatchEveryFrame();

    const AudioDataManager* _audioDataManager;
    Engine::Ref<Engine::UI::CanvasGroup> _canvasGroup;
    Engine::SequenceHandle _watch;
    float _prevMultiplier = NoMultiplier;
};

}  // namespace Brightkit
