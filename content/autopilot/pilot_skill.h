#pragma once
// How well the autopilot plays, from one skill value anchored to people:
//   0    someone who barely tries: slow, inattentive, often idle, ignores half the warnings;
//   0.5  a new player: a person's ordinary reactions, but no plan and no knowledge of the map;
//   1    a practised player: quick and steady, knows the level's layout from earlier rounds.
// Values between blend linearly. The figures and where they come from:
// - Reaction. Simple visual reaction time of adults is about 250 ms, a choice between a few
//   answers about 400-500 ms (Hick's law; the usual laboratory figures). The practised player
//   answers a threat in the choice time of 0.40 s and a new one in 0.50 s, because a new
//   player also has to recognise the shape; someone who barely tries takes about a second.
//   The pilot looks and decides at that interval, and a new threat is acted on only after it.
// - Thumb on a joystick. Thumb pointing on a phone is off by a few degrees for a practised
//   hand and by 10-15 degrees for a new one (touch-target studies give 2-3 mm of thumb error
//   on a 15 mm joystick ring); 5, 12 and 25 degrees here.
// - Turning with a swipe. One swipe across the screen takes 0.3-0.5 s and turns the view about
//   180 degrees at the game's sensitivity, so a practised turn is about 360 degrees a second; a
//   new player drags more carefully (200), the idle one slowly (100).
// - Aim at a task: the same thumb on the swipe area, 2, 6 and 15 degrees.
// - Attention: one threat at a time, and not every cue is taken in. The chance that a cue
//   (a figure, a sound, the alarm) is noticed the moment it appears: 0.95, 0.8, 0.35.
// - Hearing: the direction of a sound from a phone's speakers or cheap earphones is off by
//   15-20 degrees for a listener used to the game and 30-40 for a new one (free-field
//   localisation is a few degrees, stereo panning over small speakers far worse); 20, 35, 60.
// - Memory: a threat seen and then lost is feared for 8 s by a practised player, 5 s by a new
//   one, 2 s by the idle one (short-term memory of a position fades within seconds without
//   rehearsal).
// - Hesitation: a new player stops to look around or re-read the screen now and then; per
//   decision 0, 2 and 12 % chance, for 0, 0.8 and 2.5 s.
// - Judgement: how far from a seen hunter a survivor feels safe (7.5, 6, 3 m), and how
//   often a goal is picked at random rather than by thinking (0, 0.25, 0.8).

#include <algorithm>
#include <cstdint>

namespace Shadehold::Autopilot {

struct PilotSkill {
    float skill = 1;                   // 0..1, clamped
    float reactionSeconds = 0.40f;     // between two looks at the world (decisions)
    float thumbErrorDegrees = 5;       // largest error of the joystick's direction
    float turnDegreesPerSecond = 360;  // fastest turn with the swipe
    float aimErrorDegrees = 2;         // largest error of a turn towards a task
    float noticeChance = 0.95f;        // per new cue: whether it is taken in
    float hearingErrorDegrees = 20;    // largest error of a heard direction
    float memorySeconds = 8;           // how long a lost threat is still feared
    float hesitationChance = 0;        // per decision: stand still instead of acting
    float hesitationSeconds = 0;       // how long one hesitation lasts
    float fleeDistance = 7.5f;         // metres: a hunter nearer than this is run from
    float powerUpDistance = 6;         // metres: a hunter nearer than this gets a power-up
    float wrongChoiceChance = 0;       // per choice of a goal: a random one instead of the best
    bool knowsLayout = true;           // the level's layout is learned from earlier rounds

    static PilotSkill At(float skill) {
        const float s = std::clamp(skill, 0.0f, 1.0f);
        // Two segments, so that 0.5 sits on the new player's figures.
        auto blend = [s](float idle, float fresh, float practised) {
            return s < 0.5f ? idle + (fresh - idle) * (s / 0.5f)
                            : fresh + (practised - fresh) * ((s - 0.5f) / 0.5f);
        };
        return {
            .skill = s,
            .reactionSeconds = blend(1.0f, 0.50f, 0.40f),
            .thumbErrorDegrees = blend(25, 12, 5),
            .turnDegreesPerSecond = blend(100, 200, 360),
            .aimErrorDegrees = blend(15, 6, 2),
            .noticeChance = blend(0.35f, 0.8f, 0.95f),
            .hearingErrorDegrees = blend(60, 35, 20),
            .memorySeconds = blend(2, 5, 8),
            .hesitationChance = blend(0.12f, 0.02f, 0),
            .hesitationSeconds = blend(2.5f, 0.8f, 0),
            .fleeDistance = blend(3, 6, 7.5f),
            .powerUpDistance = blend(1.5f, 4, 6),
            .wrongChoiceChance = blend(0.8f, 0.25f, 0),
            .knowsLayout = s >= 0.75f,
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
