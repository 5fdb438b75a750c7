/*
 * Styles a new trail's particles and layers them above earlier trails; an object without a
 * particle system still uses up one order number.
 */
#include "game/level_flow/props/footprint_trail.h"

#include "engine/core/game_object.h"
#include "engine/effects/particle_system.h"

namespace Shadehold::Effects {

void FootprintTrail::OnCreate() {
    ++_renderOrder;
    auto* particles = GetComponent<Engine::ParticleSystem>();
    if (!particles) return;
    particles->SetSortingOrder(_renderOrder);
    particles->SetStartSize({PrintSize, PrintSize});
    particles->SetStartColor(PrintColor);
}

}  // namespace Shadehold::Effects
