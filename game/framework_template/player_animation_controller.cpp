/*
 * Forwards two gameplay flags to the animator as bool parameters; without an animator both calls
 * do nothing.
 */
#include "game/framework_template/player_animation_controller.h"

#include "engine/animation/animator.h"

namespace Brightkit {

PlayerAnimationController::PlayerAnimationController(PlayerAnimationControllerDef def)
    : _animator(def.animator),
      _isMoveParam(std::move(def.isMoveParam)),
      _isPickUpParam(std::move(def.isPickUpParam)) {}

void PlayerAnimationController::SetIsMove(bool isMove) {
    if (auto* animator = _animator.Get()) animator->SetBool(_isMoveParam, isMove);
}

void PlayerAnimationController::SetIsPickUp(bool isPickUp) {
    auto* animator = _animator.Get();
    if (!animator) return;
    // The weight is a plain switch, 1 or 0, set in the same call as the bool so that layer and
    // parameter stay in step.
    animator->SetLayerWeight(1, isPickUp ? 1 : 0);
    animator->SetBool(_isPickUpParam, isPickUp);
}

}  // namespace Brightkit
