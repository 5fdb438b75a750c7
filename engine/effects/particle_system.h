#pragma once
// A particle effect (blood, sprays, dust): emits particles from its object's position over
// a cycle of `duration` seconds, at a rate and in bursts, and ages them until their
// lifetime ends. The simulation is headless and deterministic: it runs in the frame's
// Particles stage, draws every random value from the runtime's seeded source, and keeps
// per live particle what the desktop renderer needs (position, colour, size).
//
// States: a playing system emits while its cycle runs (a looping one until Stop); a
// non-looping one stops emitting at the end of its cycle and stops playing by itself once
// its last particle has died. Stop ends emission at once; the particles alive live on unless
// the stop clears them. Particles born in a frame start ageing in the next one.

#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/math.h"

namespace Engine {

// A value drawn uniformly between min and max for each particle.
struct ParticleRange {
    float min = 1;
    float max = 1;
};

struct ParticleBurst {
    float time = 0;  // seconds into the cycle
    int count = 1;
};

struct ParticleSystemDef {
    bool looping = true;
    float duration = 5;  // seconds of one cycle, > 0
    bool playOnAwake = true;
    ParticleRange startLifetime{5, 5};  // seconds
    ParticleRange startSpeed{5, 5};     // metres per second, in a random direction
    ParticleRange startSize{1, 1};      // metres
    Color startColor = Color::White();
    float rateOverTime = 10;  // particles per second
    std::vector<ParticleBurst> bursts{};
    int maxParticles = 1000;
    float shapeRadius = 0;      // particles start inside a ball of this radius, metres
    float gravityModifier = 0;  // times 9.81 m/s² downwards
    bool useUnscaledTime = false;
    int sortingOrder = 0;  // the renderer's order among transparent effects
};

struct Particle {
    Vector3 position{0};  // world
    Vector3 velocity{0};
    Color color;
    float size = 1;
    float age = 0;
    float lifetime = 1;
};

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem final : public Component {
public:
    explicit ParticleSystem(ParticleSystemDef def = {});
    ~ParticleSystem() override;

    // Starts a new cycle (a playing system keeps its cycle); with `withChildren` the
    // systems in the object's active children too.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    // Removes every live particle; playing goes on.
    void Clear(bool withChildren = true);

    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const;
    // Emitting, or particles still alive.
    bool IsAlive() const { return IsEmitting() || !_particles.empty(); }
    int ParticleCount() const { return int(_particles.size()); }
    std::span<const Particle> Particles() const { return _particles; }
    float Time() const { return _time; }  // seconds into the current cycle

    // Start values apply to particles emitted from now on.
    Color StartColor() const { return _def.startColor; }
    void SetStartColor(Color color) { _def.startColor = color; }
    ParticleRange StartLifetime() const { return _def.startLifetime; }
    void SetStartLifetime(ParticleRange seconds);
    ParticleRange StartSpeed() const { return _def.startSpeed; }
    void SetStartSpeed(ParticleRange metresPerSecond) { _def.startSpeed = metresPerSecond; }
    ParticleRange StartSize() const { return _def.startSize; }
    void SetStartSize(ParticleRange metres) { _def.startSize = metres; }
    float RateOverTime() const { return _def.rateOverTime; }
    void SetRateOverTime(float perSecond);
    bool Looping() const { return _def.looping; }
    void SetLooping(bool looping) { _def.looping = looping; }
    float Duration() const { return _def.duration; }
    int MaxParticles() const { return _def.maxParticles; }
    bool PlayOnAwake() const { return _def.playOnAwake; }
    int SortingOrder() const { return _def.sortingOrder; }
    void SetSortingOrder(int order) { _def.sortingOrder = order; }
    bool UseUnscaledTime() const { return _def.useUnscaledTime; }

    // One step of the simulation (the particle service calls this).
    void Simulate(float deltaSeconds);

    void OnEnable() override;
    void OnDisable() override;

private:
    template <class Call>
    void ForSelfAndChildren(bool withChildren, Call&& call);
    void Age(float deltaSeconds);
    // Emits what falls in [from, to) of the current cycle.
    void EmitBetween(float from, float to);
    void Emit(int count);

    ParticleSystemDef _def;
    std::vector<Particle> _particles;
    float _time = 0;
    float _emitDebt = 0;  // fraction of a particle owed by the rate
    bool _playing = false;
};

}  // namespace Engine
