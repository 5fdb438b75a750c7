#pragma once
// The particle service: steps every live ParticleSystem in the frame's Particles stage
// (after animation, so effects started by animation events emit in the same frame), in the
// order they became live.

#include <span>
#include <vector>

#include "engine/core/service.h"

namespace Engine {

class ParticleSystem;
class Runtime;

class ParticleSimulation final : public Service {
public:
    explicit ParticleSimulation(Runtime& runtime) : _runtime(runtime) {}

    FrameStages Stages() const override { return {FrameStage::Particles}; }
    void RunStage(FrameStage stage) override;

    int LiveCount() const { return int(_systems.size()); }
    // The live systems, in the order they became live (the desktop renderer draws them).
    std::span<ParticleSystem* const> LiveSystems() const { return _systems; }

private:
    friend class ParticleSystem;
    void Add(ParticleSystem& system) { _systems.push_back(&system); }
    void Remove(ParticleSystem& system);

    Runtime& _runtime;
    std::vector<ParticleSystem*> _systems;
};

}  // namespace Engine
