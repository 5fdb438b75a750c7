#pragma once
// One look of the monster (one per chapter): its animation, body parts, the clips that belong
// to this look, and the points where a picked-up key hangs and where the player's camera sits.

#include <memory>
#include <vector>

#include "engine/core/component.h"

namespace Engine {
class Animator;
struct AudioClip;
class Transform;
}  // namespace Engine

namespace Shadehold::Characters {
class PlayerDeathAnimator;
}

namespace Shadehold::Characters::Hunter {

struct HunterSkinDef {
    Engine::Animator* animator = nullptr;
    Characters::PlayerDeathAnimator* playerDeathAnimator = nullptr;  // the player's death scene
    std::vector<Engine::GameObject*> bodyParts{};
    std::shared_ptr<const Engine::AudioClip> audioHunting{};
    std::shared_ptr<const Engine::AudioClip> audioChasing{};
    std::shared_ptr<const Engine::AudioClip> audioKillPlayer{};
    std::shared_ptr<const Engine::AudioClip> winSound{};
    Engine::Transform* keyPoint = nullptr;     // null: the skin's own transform
    Engine::Transform* cameraPoint = nullptr;  // null: the skin's own transform
};

class HunterSkin final : public Engine::Component {
public:
    explicit HunterSkin(HunterSkinDef def = {});

    Engine::Animator* Animator() const { return _animator.Get(); }
    Characters::PlayerDeathAnimator* PlayerDeathAnimator() const {
        return _playerDeathAnimator.Get();
    }
    const std::shared_ptr<const Engine::AudioClip>& AudioHunting() const { return _audioHunting; }
    const std::shared_ptr<const Engine::AudioClip>& AudioChasing() const { return _audioChasing; }
    const std::shared_ptr<const Engine::AudioClip>& AudioKillPlayer() const {
        return _audioKillPlayer;
    }
    const std::shared_ptr<const Engine::AudioClip>& WinSound() const { return _winSound; }
    Engine::Transform& KeyPoint() const;
    Engine::Transform& CameraPoint() const;

    // Shows or hides every body part (the player's hunter hides its own).
    void ShowBody(bool show);

private:
    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Characters::PlayerDeathAnimator> _playerDeathAnimator;
    std::vector<Engine::Ref<Engine::GameObject>> _bodyParts;
    std::shared_ptr<const Engine::AudioClip> _audioHunting;
    std::shared_ptr<const Engine::AudioClip> _audioChasing;
    std::shared_ptr<const Engine::AudioClip> _audioKillPlayer;
    std::shared_ptr<const Engine::AudioClip> _winSound;
    Engine::Ref<Engine::GameObject> _keyPoint;
    Engine::Ref<Engine::GameObject> _cameraPoint;
};

}  // namespace Shadehold::Characters::Hunter
