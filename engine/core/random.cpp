#include "engine/core/random.h"

#include <algorithm>

#include "engine/core/runtime.h"

namespace Engine {

void RandomSource::Reseed(uint64_t seed) {
    std::seed_seq sequence{uint32_t(seed), uint32_t(seed >> 32)};
    _generator.seed(sequence);
}

uint32_t RandomSource::NextBits() {
    return static_cast<uint32_t>(_generator());
}

float RandomSource::Value() {
    // 24 bits fit a float exactly; dividing by 2^24 - 1 includes both ends.
    return float(NextBits() >> 8) * (1.0f / 16777215.0f);
}

float RandomSource::Range(float min, float max) {
    return UnitToRange(Value(), min, max);
}

float UnitToRange(float unit, float a, float b) {
    // a + (b - a) * unit can round one float step past b; keep the draw inside.
    float drawn = a + (b - a) * unit;
    // std::clamp needs its lower bound first, hence the swap for reversed ends.
    return a <= b ? std::clamp(drawn, a, b) : std::clamp(drawn, b, a);
}

int RandomSource::Range(int min, int max) {
    if (max <= min) return min;
    // Subtracting in 64 bits keeps wide ranges from overflowing int.
    uint32_t span = uint32_t(int64_t(max) - int64_t(min));
    // Rejection keeps the draw unbiased.
    uint32_t limit = UINT32_MAX - (UINT32_MAX % span);
    // For a span of 10 the limit is 4294967290, a multiple of 10; the few values from there up are
    // redrawn, so each remainder is equally likely.
    uint32_t bits;
    do {
        bits = NextBits();
    } while (bits >= limit);
    return int(int64_t(min) + int64_t(bits % span));
}

// The draws are made one statement at a time: the order in which a call's arguments are
// evaluated differs between compilers, and the same seed must give the same game on each.
// The last component is drawn first, as the seeded runs have always had it.
Vector3 RandomSource::InsideUnitSphere() {
    while (true) {
        const float z = Range(-1.0f, 1.0f);
        const float y = Range(-1.0f, 1.0f);
        const float x = Range(-1.0f, 1.0f);
        const Vector3 p(x, y, z);
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector2 RandomSource::InsideUnitCircle() {
    while (true) {
        const float y = Range(-1.0f, 1.0f);
        const float x = Range(-1.0f, 1.0f);
        const Vector2 p(x, y);
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

RandomSource& Random::Source() {
    return Runtime::Current().GetRandom();
}
float Random::Value() {
    return Source().Value();
}
float Random::Range(float min, float max) {
    return Source().Range(min, max);
}
int Random::Range(int min, int max) {
    return Source().Range(min, max);
}
Vector3 Random::InsideUnitSphere() {
    return Source().InsideUnitSphere();
}
Vector2 Random::InsideUnitCircle() {
    return Source().InsideUnitCircle();
}

}  // namespace Engine
