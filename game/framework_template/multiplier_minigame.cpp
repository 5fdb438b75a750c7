/*
 * Runs the watch loop and filters what it finds. StartMinigame launches a coroutine that calls the
 * derived Watch, and Watch passes its finding to TryToChangeMultiplier, which lets only a changed
 * value through to the sound and the listeners.
 */
#include "game/framework_template/multiplier_minigame.h"

#include "engine/sequence/wait.h"
#include "engine/ui/canvas_group.h"
#include "game/services/audio_data_manager.h"

namespace Brightkit {

MultiplierMinigame::MultiplierMinigame(MultiplierMinigameDef def)
    : _audioDataManager(def.audioDataManager), _canvasGroup(def.canvasGroup) {}

void MultiplierMinigame::StartMinigame() {
    ResetPointer();
    SetActiveCanvasGroup(true);
    // Ends an earlier loop first, so a repeated start does not leave two running.
    _watch.Stop();
    _watch = Engine::StartSequence(*this, WatchEveryFrame());
    SetPointerMoving(true);
}

void MultiplierMinigame::StopMinigame(bool isFullDeactivate) {
    _watch.Stop();
    SetPointerMoving(false);
    if (!isFullDeactivate) return;
    _prevMultiplier = NoMultiplier;
    SetActiveCanvasGroup(false);
}

void MultiplierMinigame::TryToChangeMultiplier(float newMultiplierValue) {
    if (newMultiplierValue == _prevMultiplier) return;
    if (_audioDataManager) _audioDataManager->PlayMinigameArrowChangeCondition();
    // Stored before the event, so a listener that reads PrevMultiplier sees the new value.
    _prevMultiplier = newMultiplierValue;
    OnGameStateChanged.Invoke(newMultiplierValue);
}

void MultiplierMinigame::SetActiveCanvasGroup(bool isActive) {
    if (auto* group = _canvasGroup.Get()) group->SetAlpha(isActive ? 1 : 0);
}

Engine::Sequence MultiplierMinigame::WatchEveryFrame() {
    // The loop has no exit of its own; stopping _watch ends it.
    while (true) {
        co_await Engine::WaitEndOfFrame();
        Watch();
    }
}

}  // namespace Brightkit
