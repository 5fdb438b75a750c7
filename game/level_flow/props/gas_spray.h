#pragma once
// The gas spray in the survivor's hand: its gas particles start and stop with the spray
// attack's two animation moments.

#include "engine/core/component.h"

namespace Engine {
class ParticleSystem;
}

namespace Shadehold::Props {

struct GasSprayDef {
    Engine::ParticleSystem* gasParticle = nullptr;
};

class GasSpray final : public Engine::Component {
public:
    explicit GasSpray(GasSprayDef def = {}) : _gasParticle(def.gasParticle) {}

    void Play();
    void Stop();

private:
    Engine::Ref<Engine::ParticleSystem> _gasParticle;
};

}  // namespace Shadehold::Props
