/*
 * Takes the next number of the shared counter at creation: the first trail gets 1, the second 2.
 */
#include "game/level_flow/props/footprint_trail.h"

#include "engine/core/game_object.h"
#include "engine/effects/particle_system.h"

namespace Shadehold::Effects {

void FootprintTrail::OnCreate() {
    ++_renderOrder;
    if (auto* particles = GetComponent<Engine::ParticleSystem>())
        particles->SetSortingOrder(_renderOrder);
}

}  // namespace Shadehold::Effects
