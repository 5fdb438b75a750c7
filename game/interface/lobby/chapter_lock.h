#pragma once
// The lock symbol of the chapter that follows the shown one. Lock() puts it back, closed, at
// its place; Unlock() opens it and throws it up and away, spinning five full turns, with a
// sound. Absent references are skipped.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace Engine {
class AudioSource;
}
namespace Engine::UI {
class Image;
}

namespace Shadehold::UserInterface::Lobby {

struct ChapterLockDef {
    Engine::UI::Image* lockImage = nullptr;
    std::string lockedSprite{};  // SpriteRegistry names
    std::string unlockedSprite{};
    Engine::AudioSource* audioSource = nullptr;  // played on unlock
    float throwDistance = 0;                     // local Y the lock flies to
    float moveSpeed = 1;                         // units per second, > 0
    float rotationSpeed = 1;                     // degrees per second, > 0
};

class ChapterLock : public Engine::Component {
public:
    // Half turns of the spin; each adds 180 degrees to the last.
    static constexpr int SpinHalfTurns = 10;

    explicit ChapterLock(ChapterLockDef def = {});

    void Show();
    void Hide();
    // Stops the throw where it is, back at the start position, unturned, closed.
    void Lock();
    // Open sprite, the throw to local Y ThrowDistance and the spin, at their speeds; the sound.
    void Unlock();

    Engine::UI::Image* LockImage() const { return _lockImage.Get(); }

    // Remembers the lock image's place.
    void OnCreate() override;
    // Stops the throw and the spin where they are.
    void OnDisable() override;

private:
    Engine::Ref<Engine::UI::Image> _lockImage;
    std::string _lockedSprite;
    std::string _unlockedSprite;
    Engine::Ref<Engine::AudioSource> _audioSource;
    float _throwDistance;
    float _moveSpeed;
    float _rotationSpeed;
    Engine::Vector2 _startPos{0};
};

}  // namespace Shadehold::UserInterface::Lobby
