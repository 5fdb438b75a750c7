/*
 * Steps each registered particle system once per frame with scaled or unscaled time, as the system
 * asks; systems join and leave when enabled and disabled.
 */
#include "engine/effects/particle_simulation.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/effects/particle_system.h"

namespace Engine {

void ParticleSimulation::RunStage(FrameStage) {
    const Clocks& clocks = _runtime.GetClocks();
    for (ParticleSystem* system : _systems) {
        system->Simulate(system->UseUnscaledTime() ? clocks.unscaledDeltaTime : clocks.deltaTime);
    }
}

void ParticleSimulation::Remove(ParticleSystem& system) {
    std::erase(_systems, &system);
}

}  // namespace Engine
