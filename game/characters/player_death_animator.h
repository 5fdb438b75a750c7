#pragma once
// The player's death scene of hide mode, one per hunter skin: the player's camera glides to the
// kill camera, the kill animation plays, and at its hit moment (the animation event
// "OnPlayerKill" of the animator on this object) the kill camera shakes, the blood effects play
// and the blood screen fades in. The whole scene ends after an authored time of real time.

#include <functional>
#include <vector>

#include "engine/animation/animation_event_receiver.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/tween/tween.h"

namespace Engine {
class Animator;
class ParticleSystem;
class Transform;
namespace UI {
class Image;
}
}  // namespace Engine

namespace Shadehold::Characters {

struct PlayerDeathAnimatorDef {
    Engine::Animator* animator = nullptr;        // the kill scene's animation, on this object
    Engine::GameObject* cameraObject = nullptr;  // the kill camera's object
    std::vector<Engine::ParticleSystem*> particles{};
    float cameraTransitDuration = 1;  // seconds
    float cameraShakeStrength = 1;    // degrees
    float cameraShakeDuration = 1;    // seconds
    float bloodImageDuration = 1;     // seconds
    float fullAnimationDuration = 3;  // seconds of real time until the scene is over
};

class PlayerDeathAnimator final : public Engine::Component, public Engine::AnimationEventReceiver {
public:
    explicit PlayerDeathAnimator(PlayerDeathAnimatorDef def = {});

    // The hit moment of the kill.
    Engine::Event<> OnAttack;

    // Moves and turns the player's camera to the kill camera; when there, hides the player's
    // camera object and calls `onComplete`.
    void TransitCamera(Engine::Transform& cameraTransform, std::function<void()> onComplete);
    // Shows the kill camera, starts the kill animation, and calls `onComplete` after the full
    // animation time of real time. `bloodImage` may be null.
    void Play(Engine::UI::Image* bloodImage, std::function<void()> onComplete);
    // The kill animation's hit moment.
    void OnPlayerKill();

    void OnDestroy() override;

private:
    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::GameObject> _cameraObject;
    std::vector<Engine::Ref<Engine::ParticleSystem>> _particles;
    float _cameraTransitDuration;
    float _cameraShakeStrength;
    float _cameraShakeDuration;
    float _bloodImageDuration;
    float _fullAnimationDuration;
    Engine::Ref<Engine::UI::Image> _image;
    Engine::Tweening::Tween _completion;
};

}  // namespace Shadehold::Characters
