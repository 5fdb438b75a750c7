/*
 * Disables the animator at start and enables it again after a random wait. The delayed call holds
 * a reference instead of a bare pointer, because the animator may be gone by then.
 */
#include "game/level_flow/props/wall_hand.h"

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/sequence/delayed_call.h"

namespace Shadehold::Props {

void WallHand::OnStart() {
    Engine::Animator* animator = GetComponent<Engine::Animator>();
    if (!animator) return;
    animator->SetEnabled(false);
    Engine::Ref<Engine::Animator> held(animator);
    Engine::InvokeRealtime(
        *this,
        [held] {
            if (Engine::Animator* a = held.Get()) a->SetEnabled(true);
        },
        _delayRange.RandomValue());
}

}  // namespace Shadehold::Props
