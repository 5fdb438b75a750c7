/*
 * Runs the kill scene in two separate stages that the caller chains: first the camera glide, then
 * the animation with its effects. During the second stage two independent clocks run: the
 * animation event starts the shake, particles and blood fade, while a delayed call started by Play
 * ends the scene. The end therefore comes even if the event does not.
 */
#include "game/characters/player_death_animator.h"

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/effects/particle_system.h"
#include "engine/tween/sequence.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tweens.h"
#include "game/characters/camera_glide.h"

namespace Shadehold::Characters {

namespace {
const int KillPlayerTrigger = Engine::Animator::StringToHash("KillPlayer");
}

PlayerDeathAnimator::PlayerDeathAnimator(PlayerDeathAnimatorDef def)
    : _animator(def.animator),
      _cameraObject(def.cameraObject),
      _particles(def.particles.begin(), def.particles.end()),
      _cameraTransitDuration(def.cameraTransitDuration),
      _cameraShakeStrength(def.cameraShakeStrength),
      _cameraShakeDuration(def.cameraShakeDuration),
      _bloodImageDuration(def.bloodImageDuration),
      _fullAnimationDuration(def.fullAnimationDuration) {
    HandleAnimationEvent("OnPlayerKill", [this] { OnPlayerKill(); });
}

void PlayerDeathAnimator::OnDestroy() {
    _completion.Kill();
}

void PlayerDeathAnimator::TransitCamera(Engine::Transform& cameraTransform,
                                        std::function<void()> onComplete) {
    Engine::GameObject* killCamera = _cameraObject.Get();
    Engine::Transform& target = killCamera ? killCamera->GetTransform() : GetTransform();
    // The glide outlasts this call, so its callback holds a checked reference to the camera
    // object, not the transform passed in. The caller's callback runs even if that object is gone.
    Engine::Ref<Engine::GameObject> playerCamera(cameraTransform.GetGameObject());
    GlideTo(cameraTransform, target, _cameraTransitDuration)
        .OnComplete([playerCamera, onComplete = std::move(onComplete)] {
            if (Engine::GameObject* camera = playerCamera.Get()) camera->SetActive(false);
            if (onComplete) onComplete();
        });
}

void PlayerDeathAnimator::Play(Engine::UI::Image* bloodImage, std::function<void()> onComplete) {
    _image = bloodImage;
    if (bloodImage) {
        Engine::Color color = bloodImage->GetColor();
        // Made transparent now so that the fade at the hit moment starts from nothing.
        color.a = 0;
        bloodImage->SetColor(color);
    }
    if (Engine::GameObject* killCamera = _cameraObject.Get()) killCamera->SetActive(true);
    if (Engine::Animator* animator = _animator.Get()) animator->SetTrigger(KillPlayerTrigger);
    // A second Play cancels the pending end of the first, whose callback is then not called.
    _completion.Kill();
    Engine::Ref<PlayerDeathAnimator> self(this);
    // The time counts from Play, not from the glide: with the defaults, a glide of 1 second
    // followed by Play ends after about 4 seconds in all.
    _completion = Engine::Tweening::DelayedCall(
        _fullAnimationDuration,
        [self, onComplete = std::move(onComplete)] {
            if (self && onComplete) onComplete();
        },
        true);
}

void PlayerDeathAnimator::OnPlayerKill() {
    if (Engine::GameObject* killCamera = _cameraObject.Get()) {
        Engine::Tweening::ShakeRotation(killCamera->GetTransform(), _cameraShakeDuration,
                                        _cameraShakeStrength, 10, 90, true,
                                        Engine::Tweening::ShakeRandomness::Full);
    }
    for (const auto& ref : _particles) {
        if (Engine::ParticleSystem* particles = ref.Get()) particles->Play();
    }
    if (Engine::UI::Image* image = _image.Get()) {
        Engine::Tweening::Fade(*image, 1, _bloodImageDuration);
    }
    // Listeners are told last, when the shake, particles and fade have already been started.
    OnAttack.Invoke();
}

}  // namespace Shadehold::Characters
