/*
 * Turns the player's progress along z into an image's fill amount, one easing step per UpdateValue
 * call.
 */
#include "game/framework_template/progress_bar.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"

namespace Brightkit {

ProgressBar::ProgressBar(ProgressBarDef def)
    : _fillImage(def.fillImage),
      _playerTransform(def.playerTransform),
      _finishTransform(def.finishTransform),
      _fillSpeed(def.fillSpeed) {}

void ProgressBar::OnUpdate() {
    if (_isActive) UpdateValue();
}

void ProgressBar::UpdateValue() {
    const Engine::GameObject* player = _playerTransform.Get();
    const Engine::GameObject* finish = _finishTransform.Get();
    if (!player || !finish) return;
    const float finishZ = finish->GetTransform().Position().z;
    if (finishZ == 0) return;
    // The ratio counts from z = 0: a player at 30 with the finish at 120 gives 0.25.
    const float target = player->GetTransform().Position().z / finishZ;
    // From 0 with a target of 0.5 and a speed of 0.1, the fill goes to 0.05, then 0.095.
    _currentValue = Engine::Math::Clamp01(_currentValue + (target - _currentValue) * _fillSpeed);
    if (auto* image = _fillImage.Get()) image->SetFillAmount(_currentValue);
}

}  // namespace Brightkit
