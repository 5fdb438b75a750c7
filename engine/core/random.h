#pragma once
// The one seeded random source of a run. Every draw of the game and the engine comes from
// here, so the same seed replays the same run. The static functions use the current
// runtime's generator.

#include <cstdint>
#include <random>

#include "engine/math/math.h"

namespace Engine {

class RandomSource {
public:
    explicit RandomSource(uint64_t seed = 1) { Reseed(seed); }
    void Reseed(uint64_t seed);

    float Value();                      // uniform in [0, 1], both ends included
    float Range(float min, float max);  // uniform in [min, max]
    int Range(int min, int max);        // uniform in [min, max); min when max <= min
    Vector3 InsideUnitSphere();         // uniform in the unit ball
    Vector2 InsideUnitCircle();         // uniform in the unit disc
    uint32_t NextBits();

private:
    std::mt19937 _generator;
};

// Maps a unit draw in [0, 1] onto the range between `a` and `b`, ends included; the result
// never leaves that range, even where the arithmetic would round past an end.
float UnitToRange(float unit, float a, float b);

class Random {
public:
    static float Value();
    static float Range(float min, float max);
    static int Range(int min, int max);
    static Vector3 InsideUnitSphere();
    static Vector2 InsideUnitCircle();
    static RandomSource& Source();  // the current runtime's generator
};

}  // namespace Engine
