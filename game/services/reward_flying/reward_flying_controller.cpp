/*
 * Flies a single UI icon to a destination with a tween. Initialize comes before DoFly, since it
 * supplies the destination, the camera and the timings. DoFly shows the icon and starts the move,
 * whose completion leads to OnCompleteFly, while an optional sequence fades the icon alongside.
 */
#include "game/services/reward_flying/reward_flying_controller.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/sequence/wait.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tweens.h"
#include "game/services/audio_data_manager.h"

namespace Brightkit {

RewardFlyingController::RewardFlyingController(RewardFlyingControllerDef def)
    : _audioDataManager(def.audioDataManager),
      _rewardFlyImage(def.rewardFlyImage),
      _additionalOffsetForWorldPosition(def.additionalOffsetForWorldPosition) {}

void RewardFlyingController::Initialize(Engine::GameObject* destination, Engine::Camera* camera,
                                        float duration, bool isFade, float durationFade,
                                        int delayBeforeFade) {
    _destination = destination;
    _camera = camera;
    _flyDuration = duration;
    _isFade = isFade;
    _durationFadeInSeconds = durationFade;
    _delayBeforeFade = delayBeforeFade;
    if (Engine::UI::Image* image = _rewardFlyImage.Get()) image->SetEnabled(false);
}

void RewardFlyingController::DoFly(Engine::Vector3 position, bool isWorldPosition) {
    // Ends a flight still under way, so that two moves never pull the icon at once.
    _moveTween.Kill(false);
    Engine::UI::Image* image = _rewardFlyImage.Get();
    if (!image) return;
    image->SetEnabled(true);

    Engine::Vector3 start = position;
    // Without a live camera a world position is used as it is. With the default offset, a
    // projected point (300, 200) starts at (300, 250).
    if (Engine::Camera* camera = _camera.Get(); camera && isWorldPosition)
        start = camera->WorldToScreenPoint(position) + _additionalOffsetForWorldPosition;
    Engine::Transform& icon = image->GetTransform();
    icon.SetPosition(start);

    const Engine::GameObject* destination = _destination.Get();
    // Without a destination the move ends where it starts.
    const Engine::Vector3 end = destination ? destination->GetTransform().Position() : start;
    // The callback holds a reference instead of a bare pointer, so a completion after the
    // controller is gone does nothing.
    _moveTween = Engine::Tweening::Move(icon, end, _flyDuration)
                     .OnComplete([self = Engine::Ref<RewardFlyingController>(this)] {
                         if (self) self->OnCompleteFly();
                     });
    if (_isFade) {
        // A fade still waiting from the previous flight would otherwise begin during this one.
        _fade.Stop();
        _fade = Engine::StartSequence(*this, FadeAfterDelay());
    }
}

void RewardFlyingController::OnCompleteFly() {
    if (Engine::UI::Image* image = _rewardFlyImage.Get()) image->SetEnabled(false);
    if (_audioDataManager) _audioDataManager->PlayCoin();
}

Engine::Sequence RewardFlyingController::FadeAfterDelay() {
    co_await Engine::DelayMilliseconds(_delayBeforeFade);
    // Looked up after the wait, because the image may be gone by then.
    if (Engine::UI::Image* image = _rewardFlyImage.Get())
        Engine::Tweening::Fade(*image, 0, _durationFadeInSeconds);
}

}  // namespace Brightkit
