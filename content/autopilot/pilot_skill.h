#pragma once
// How well the autopilot plays, derived from one skill value in 0..1: how long it takes to
// notice and answer what happens, how far off it aims, how wisely it picks where to go, and
// how often it stops to dither. Skill 0 plays like a confused beginner, 1 like a steady hand.

#include <algorithm>
#include <cstdint>

namespace Shadehold::Autopilot {

struct PilotSkill {
    float skill = 1;              // 0..1, clamped
    int reactionFrames = 4;       // frames between two looks at the world (decisions)
    float aimErrorDegrees = 2;    // largest error of a turn towards a target
    float hesitationChance = 0;   // per decision: stand still instead of acting
    int hesitationFrames = 0;     // how long one hesitation lasts
    float fleeDistance = 7.5f;    // metres: a seen hunter nearer than this is run from
    float powerUpDistance = 6;    // metres: a seen hunter nearer than this gets a power-up
    float wrongChoiceChance = 0;  // per choice of a goal: a random one instead of the best
    float cautionChance = 1;      // per sighting: whether the hunter is taken seriously
    float hearingDistance = 8;    // metres within which the hunter's steps give it away

    static PilotSkill At(float skill) {
        const float s = std::clamp(skill, 0.0f, 1.0f);
        auto lerp = [s](float bad, float good) { return bad + (good - bad) * s; };
        return {
            .skill = s,
            .reactionFrames = int(lerp(40, 4)),
            .aimErrorDegrees = lerp(40, 2),
            .hesitationChance = lerp(0.3f, 0),
            .hesitationFrames = int(lerp(90, 0)),
            .fleeDistance = lerp(3, 7.5f),
            .powerUpDistance = lerp(1.5f, 6),
            .wrongChoiceChance = lerp(0.8f, 0),
            .cautionChance = lerp(0.15f, 1),
            .hearingDistance = lerp(0, 8),
        };
    }
};

// The autopilot's own dice (splitmix64), so that its choices depend only on its seed and
// never on the standard library's distributions.
class PilotDice {
public:
    explicit PilotDice(uint64_t seed) : _state(seed ^ 0x6a09e667f3bcc909ull) {}

    uint64_t Next() {
        uint64_t z = (_state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    float Unit() { return float(Next() >> 40) / float(1ull << 24); }
    // Uniform in [-1, 1).
    float Signed() { return Unit() * 2 - 1; }
    bool Chance(float probability) { return Unit() < probability; }
    // Uniform in [0, count); count > 0.
    size_t Index(size_t count) { return size_t(Next() % count); }

private:
    uint64_t _state;
};

}  // namespace Shadehold::Autopilot
