/*
 * Emits, moves and retires the particles of one effect. OnEnable registers the system with the
 * particle service, whose Simulate call first ages the living particles and then emits for the
 * stretch of the cycle the frame covered. EmitBetween turns that stretch into a count from rate
 * and bursts, and Emit creates the particles within the cap. Play, Stop and Clear only change the
 * playing state, the cycle time and the particle list, so new emission waits for the next step.
 */
#include "engine/effects/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/effects/particle_simulation.h"

namespace Engine {
namespace {

constexpr float Gravity = 9.81f;
// A frame longer than this many cycles emits only the last ones (a bound for tiny cycles).
constexpr int MaxCyclesPerStep = 8;

// A fixed range takes nothing from the random source, so giving it a spread changes the values
// that later draws receive.
float Draw(RandomSource& random, ParticleRange range) {
    return range.min == range.max ? range.min : random.Range(range.min, range.max);
}

}  // namespace

ParticleSystem::ParticleSystem(ParticleSystemDef def) : _def(std::move(def)) {
    // Written as a negated comparison so that NaN is caught too; Simulate divides by the duration.
    if (!(_def.duration > 0) || !std::isfinite(_def.duration)) _def.duration = 1;
    _def.maxParticles = std::max(0, _def.maxParticles);
    SetStartLifetime(_def.startLifetime);
    SetRateOverTime(_def.rateOverTime);
    // Reserves at most 256 up front; a system with a larger cap grows only if it needs to.
    _particles.reserve(size_t(std::min(_def.maxParticles, 256)));
}

ParticleSystem::~ParticleSystem() = default;

template <class Call>
void ParticleSystem::ForSelfAndChildren(bool withChildren, Call&& call) {
    if (!withChildren) {
        call(*this);
        return;
    }
    for (ParticleSystem* system : GetGameObject().GetComponentsInChildren<ParticleSystem>(true))
        call(*system);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& system) {
        // A one-shot system past its cycle with particles still alive is playing but not emitting,
        // so Play restarts it and the old particles live on.
        if (system._playing && system.IsEmitting()) return;
        system._playing = true;
        system._time = 0;
        system._emitDebt = 0;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem& system) {
        system._playing = false;
        system._time = 0;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) system._particles.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& system) { system._particles.clear(); });
}

bool ParticleSystem::IsEmitting() const {
    return _playing && (_def.looping || _time < _def.duration);
}

void ParticleSystem::SetStartLifetime(ParticleRange seconds) {
    // Keeps lifetimes above zero; a NaN bound also becomes 0.001, since std::max returns its first
    // argument when the comparison fails.
    _def.startLifetime = {std::max(0.001f, seconds.min), std::max(0.001f, seconds.max)};
}

void ParticleSystem::SetRateOverTime(float perSecond) {
    _def.rateOverTime = std::isfinite(perSecond) ? std::max(0.0f, perSecond) : 0.0f;
}

void ParticleSystem::Simulate(float deltaSeconds) {
    if (!_playing && _particles.empty()) return;
    Age(deltaSeconds);
    if (!IsEmitting()) {
        if (_playing && _particles.empty()) _playing = false;  // a finished cycle
        return;
    }
    const float duration = _def.duration;
    float from = _time;
    float to = _time + deltaSeconds;
    if (!_def.looping) {
        EmitBetween(from, std::min(to, duration));
        // Stopping exactly at the duration makes IsEmitting false from here on.
        _time = std::min(to, duration);
        return;
    }
    const int cycles = int(std::floor(to / duration));
    // With a duration of 0.5, a step from 0 to 5.25 spans 10 cycles: `to` becomes 0.25 + 4 = 4.25,
    // so 8 full cycles are emitted and the time still ends at 0.25, as it would have without the
    // bound.
    if (cycles > MaxCyclesPerStep) {
        from = 0;
        to = std::fmod(to, duration) + MaxCyclesPerStep * duration;
    }
    // Splits the step at each cycle end: with a duration of 5, a step from 4.5 to 5.5 emits [4.5,
    // 5) and then [0, 0.5).
    while (to >= duration) {
        EmitBetween(from, duration);
        from = 0;
        to -= duration;
    }
    EmitBetween(from, to);
    _time = to;
}

void ParticleSystem::Age(float deltaSeconds) {
    const Vector3 fall(0, -Gravity * _def.gravityModifier * deltaSeconds, 0);
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.age += deltaSeconds;
        if (p.age >= p.lifetime) {
            // Fills the gap with the last particle and leaves `i` alone so that one is aged next.
            // Removal is cheap, but the particles' order is not kept.
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        p.velocity += fall;
        p.position += p.velocity * deltaSeconds;
        ++i;
    }
}

void ParticleSystem::EmitBetween(float from, float to) {
    // A step of zero length emits nothing, so a burst at time 0 waits for the first step that
    // moves time forward.
    if (to <= from) return;
    // At 10 per second and 1/60 s frames about 0.167 is owed per frame, so one particle appears
    // roughly every sixth frame.
    _emitDebt += _def.rateOverTime * (to - from);
    // The slack keeps a rate that divides the frame evenly from losing a particle to rounding.
    const int byRate = int(_emitDebt + 1e-3f);
    // May leave the debt slightly below zero after the slack rounded up; later steps pay that
    // back, so no extra particles build up.
    _emitDebt -= float(byRate);
    int count = byRate;
    for (const ParticleBurst& burst : _def.bursts) {
        // Half-open, so a burst on the boundary between two steps fires once. One timed at or
        // after the duration never fires.
        if (burst.time >= from && burst.time < to) count += std::max(0, burst.count);
    }
    Emit(count);
}

void ParticleSystem::Emit(int count) {
    // Particles over the cap are dropped, not postponed: the debt was already reduced for them.
    count = std::min(count, _def.maxParticles - int(_particles.size()));
    if (count <= 0) return;
    RandomSource& random = Random::Source();
    const Vector3 origin = GetTransform().Position();
    for (int i = 0; i < count; ++i) {
        Vector3 direction = random.InsideUnitSphere();
        const float length = glm::length(direction);
        const Vector3 start = origin + direction * _def.shapeRadius;
        // The start position used the raw vector, which fills the ball; the velocity needs unit
        // length. A vector too short to normalise becomes straight up.
        direction = length > 1e-6f ? direction / length : Vector3(0, 1, 0);
        // The braces evaluate in order, so speed, size and lifetime are drawn in that sequence;
        // reordering them changes the results for a given seed.
        _particles.push_back({.position = start,
                              .velocity = direction * Draw(random, _def.startSpeed),
                              .color = _def.startColor,
                              .size = Draw(random, _def.startSize),
                              .age = 0,
                              .lifetime = Draw(random, _def.startLifetime)});
    }
}

void ParticleSystem::OnEnable() {
    Runtime::Current().GetService<ParticleSimulation>().Add(*this);
    // Starts only this system; the children decide by their own playOnAwake.
    if (_def.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    // Without a particle service there is no list to leave, so nothing is done.
    if (auto* simulation = Runtime::Current().FindService<ParticleSimulation>())
        simulation->Remove(*this);
}

}  // namespace Engine
