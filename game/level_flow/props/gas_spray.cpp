/*
 * Passes start and stop on to the gas particles, and does nothing when they are absent.
 */
#include "game/level_flow/props/gas_spray.h"

#include "engine/effects/particle_system.h"

namespace Shadehold::Props {

void GasSpray::Play() {
    if (Engine::ParticleSystem* gas = _gasParticle.Get()) gas->Play();
}

void GasSpray::Stop() {
    if (Engine::ParticleSystem* gas = _gasParticle.Get()) gas->Stop();
}

}  // namespace Shadehold::Props
