#include "game/level_flow/props/footprint_trail.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/effects/particle_system.h"

namespace Shadehold::Effects {

void FootprintTrail::OnCreate() {
    ++_renderOrder;
    auto* particles = GetComponent<Engine::ParticleSystem>();
    if (!particles) return;
    particles->SetSortingOrder(_renderOrder);
    particles->SetStartLifetime({PrintLifetime, PrintLifetime});
    particles->SetStartSize({PrintSize, PrintSize});
    particles->SetStartColor(PrintColor);
    // As many prints a second as the budget holds over a print's life, at most the authored rate.
    const float budgetRate = float(particles->MaxParticles()) / PrintLifetime;
    particles->SetRateOverTime(std::min(particles->RateOverTime(), budgetRate));
}

}  // namespace Shadehold::Effects
