#include "content/audio/sound_synth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <tuple>

#include "engine/core/log.h"

namespace Shadehold::Content {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr float TwoPi = 2 * Pi;
// Bounds the buffer: 600 s at 192000 Hz is 115.2 million floats, about 461 MB.
constexpr float MaxSeconds = 600;
constexpr int MinRate = 8000;
constexpr int MaxRate = 192000;
// Loops are made this much longer and their tail faded into their head.
constexpr float LoopSeamSeconds = 0.1f;

struct FamilyWords {
    SoundFamily family;
    // Shorter rows leave empty views at the end, which the lookup has to skip. Two rows already
    // use all six places.
    std::array<std::string_view, 6> words;
};

// Checked in this order, so "hunter_kill" is a kill although "hunter" leads the name.
constexpr std::array Families{
    FamilyWords{SoundFamily::Ambience, {"ambience", "ambient", "roomtone"}},
    FamilyWords{SoundFamily::Music, {"music", "theme", "soundtrack"}},
    FamilyWords{SoundFamily::Footstep, {"step", "steps", "footstep", "footsteps"}},
    FamilyWords{SoundFamily::Scream, {"scream", "screams", "shout", "yell"}},
    FamilyWords{SoundFamily::Panic, {"panic", "fright", "whimper"}},
    FamilyWords{SoundFamily::Heartbeat, {"heartbeat", "heart"}},
    FamilyWords{SoundFamily::TensionPulse, {"pulse", "uneasy", "tension"}},
    FamilyWords{SoundFamily::Breathing, {"exhausted", "breath", "breathing", "tired"}},
    FamilyWords{SoundFamily::StaminaRestored,
                {"reload", "stamina", "restore", "restored", "refill"}},
    FamilyWords{SoundFamily::HuntingDrone, {"hunting", "drone"}},
    FamilyWords{SoundFamily::ChasingSting, {"chasing", "chase", "sting"}},
    FamilyWords{SoundFamily::Kill, {"kill", "killed", "death", "die"}},
    FamilyWords{SoundFamily::Attack, {"attack", "swing", "hit"}},
    FamilyWords{SoundFamily::PowerUp, {"powerup", "power", "boost", "booster"}},
    FamilyWords{SoundFamily::TaskDone, {"done", "complete", "completed", "finished"}},
    FamilyWords{SoundFamily::TaskLoop, {"work", "working", "task", "repair"}},
    FamilyWords{SoundFamily::Unlock, {"unlock", "unlocked", "key", "keys"}},
    FamilyWords{SoundFamily::Door, {"door", "doors", "elevator", "lift", "gate"}},
    FamilyWords{SoundFamily::WinJingle, {"win", "won", "victory"}},
    FamilyWords{SoundFamily::LoseJingle, {"lose", "loose", "lost", "defeat", "fail", "gameover"}},
    FamilyWords{SoundFamily::Coin, {"coin", "coins", "money", "reward", "gem", "gems"}},
    FamilyWords{SoundFamily::ArrowTick, {"arrow", "tick", "multiplier"}},
    FamilyWords{SoundFamily::Click, {"click", "button", "tap", "ui", "interface", "menu"}},
};
// Words that make a step the hunter's.
constexpr std::array HeavyWords{std::string_view("hunter"),  std::string_view("heavy"),
                                std::string_view("monster"), std::string_view("shade"),
                                std::string_view("husk"),    std::string_view("maw")};

// Any non-letter ends a word, and capitals do not, so "LobbyMusic" stays one word. The last
// element is the word being filled: in "survivor_step_2" the second '_' opens an empty word, '2'
// adds nothing to it, and it is dropped at the end.
std::vector<std::string> WordsOf(std::string_view name) {
    std::vector<std::string> words(1);
    for (const char c : name) {
        // std::isalpha and std::tolower are undefined for negative values, which a plain char may
        // hold.
        const auto u = static_cast<unsigned char>(c);
        if (std::isalpha(u)) {
            words.back() += char(std::tolower(u));
        } else if (!words.back().empty()) {
            words.emplace_back();
        }
    }
    if (words.back().empty()) words.pop_back();
    return words;
}

// FNV-1a: a seed that is the same on every platform and run.
uint64_t SeedOf(std::string_view name) {
    uint64_t hash = 14695981039346656037ull;
    for (const char c : name) {
        // Without the cast, a byte above 127 would be sign-extended where char is signed, and the
        // hash would differ between platforms.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

class Noise {
public:
    // A state of zero would stay zero through the shifts and xors, so the lowest bit is forced on.
    // Two seeds that differ only in that bit give the same stream.
    explicit Noise(uint64_t seed) : _state(seed | 1) {}
    // Uniform in -1..1 (xorshift64*).
    float Next() {
        _state ^= _state >> 12;
        _state ^= _state << 25;
        _state ^= _state >> 27;
        // Keeps the top 24 bits, which a float holds exactly: 0..2^24-1 divided by 2^23 is 0 to
        // just under 2, and less 1 it is -1 to just under 1.
        const uint64_t bits = (_state * 2685821657736338717ull) >> 40;
        return float(bits) / float(1u << 23) - 1;
    }
    // Uniform in lo..hi, for per-name variation.
    float Range(float lo, float hi) { return lo + (hi - lo) * (Next() + 1) / 2; }

private:
    uint64_t _state;
};

// A one-pole low-pass: each call moves the output a fixed share of the way to the input. It
// remembers its last output, so it needs exactly one call per sample and one instance per signal.
class Lowpass {
public:
    // The share follows from the cutoff: 350 Hz at 48000 Hz gives 1 - exp(-0.0458), about 0.045
    // per sample.
    Lowpass(float hz, int rate) : _a(1 - std::exp(-TwoPi * hz / float(rate))) {}
    float operator()(float x) { return _y += _a * (x - _y); }

private:
    float _a;
    float _y = 0;
};

// A state-variable band-pass; its centre can move per sample.
class Bandpass {
public:
    // A higher q means less damping and a narrower band.
    Bandpass(float hz, float q, int rate) : _rate(rate), _damping(1 / q) { Tune(hz); }
    // The cap at a sixth of the rate keeps _f at or below 2 * sin(Pi / 6) = 1, since this filter
    // form runs away when _f grows too large. At 8000 Hz a centre of 3000 Hz therefore becomes
    // 1333 Hz. The filter's memory is left alone, so retuning makes no jump.
    void Tune(float hz) { _f = 2 * std::sin(Pi * std::min(hz, float(_rate) / 6) / float(_rate)); }
    float operator()(float x) {
        // The order matters: _low takes the old _band, `high` the new _low, and _band the new
        // `high`.
        _low += _f * _band;
        const float high = x - _low - _damping * _band;
        _band += _f * high;
        return _band;
    }

private:
    int _rate;
    float _damping;
    float _f = 0;
    float _low = 0;
    float _band = 0;
};

// The clip being drawn: `seconds` is the length asked for; loops draw a little past it.
struct Canvas {
    std::vector<float> x;
    int rate;
    float seconds;

    float Time(size_t i) const { return float(i) / float(rate); }
};

// A straight ramp from 0 to 1 over `rise` seconds that then holds. The drawing function Attack
// further down is an overload, told apart by its arguments.
float Attack(float t, float rise) {
    return t <= 0 ? 0 : std::min(t / rise, 1.0f);
}
float Decay(float t, float tau) {
    return t < 0 ? 0 : std::exp(-t / tau);
}
// Zero before t = 0, so a caller can delay a strike by passing t minus an offset.
float Hit(float t, float rise, float tau) {
    return Attack(t, rise) * Decay(t, tau);
}
// sin² over [0, 1], zero outside: a swell without corners.
float Swell(float u) {
    // Peaks at 1 when u is 0.5. Callers place the swell by scaling u: (u - 0.45) / 0.5 is heard
    // from 0.45 to 0.95.
    return u <= 0 || u >= 1 ? 0 : std::pow(std::sin(Pi * u), 2.0f);
}
// A frequency with a whole number of cycles in `period`, so a loop of that period is seamless.
float LoopFrequency(float hz, float period) {
    // For 146.83 Hz in a 10 s loop, 1468.3 cycles round to 1468, giving 146.8 Hz. At least one
    // cycle is kept: 0.2 Hz in 2 s would round to none and becomes 0.5 Hz.
    return std::max(std::round(hz * period), 1.0f) / period;
}

// Calls draw(sample, t) for the samples from `start` on, t seconds after it, up to `seconds`
// or the canvas's end: one event laid over what is drawn.
template <class Draw>
void DrawEvent(Canvas& c, float start, float seconds, Draw draw) {
    const auto first = size_t(std::max(start, 0.0f) * float(c.rate));
    for (size_t i = first; i < c.x.size(); ++i) {
        const float t = c.Time(i) - start;
        if (t > seconds) break;
        draw(c.x[i], t);
    }
}

// A struck note: a few harmonics under a fast rise and an exponential fall.
void AddBell(Canvas& c, float start, float hz, float amplitude, float tau) {
    DrawEvent(c, start, 8 * tau, [&](float& x, float t) {
        x += amplitude * Hit(t, 0.004f, tau) *
             (std::sin(TwoPi * hz * t) + 0.3f * std::sin(TwoPi * 2 * hz * t) +
              0.1f * std::sin(TwoPi * 3 * hz * t));
    });
}

// A low thump whose pitch falls from `hz` times (1 + bend) to `hz`.
void AddThump(Canvas& c, float start, float hz, float bend, float amplitude, float tau) {
    float phase = 0;
    DrawEvent(c, start, 8 * tau, [&](float& x, float t) {
        phase += TwoPi * hz * (1 + bend * Decay(t, 0.03f)) / float(c.rate);
        x += amplitude * Hit(t, 0.002f, tau) * std::sin(phase);
    });
}

// The floor's knock (a band of noise where a phone's speaker plays) over a short thump; the
// hunter's is heavier, lower and longer, but its life is above 150 Hz too.
void Footstep(Canvas& c, Noise& noise, bool heavy) {
    const float tau = (heavy ? 0.07f : 0.035f) * noise.Range(0.85f, 1.15f);
    Lowpass scuff1(heavy ? 350.0f : 900.0f, c.rate);
    Lowpass scuff2(heavy ? 500.0f : 1400.0f, c.rate);
    Bandpass knock((heavy ? 240.0f : 420.0f) * noise.Range(0.9f, 1.1f), 3, c.rate);
    for (size_t i = 0; i < c.x.size(); ++i) {
        const float n = noise.Next();
        const float t = c.Time(i);
        c.x[i] += scuff2(scuff1(n)) * Hit(t, 0.002f, tau) * 3 +
                  knock(n) * Hit(t, 0.001f, tau * 0.8f) * (heavy ? 5.0f : 3.0f);
    }
    AddThump(c, 0, (heavy ? 110.0f : 140.0f) * noise.Range(0.9f, 1.1f), 0.8f, heavy ? 0.35f : 0.25f,
             tau * 1.2f);
}

// A buzzing voice of eight harmonics plus some breath noise, sent through two resonances side by
// side, with a little of the raw voice mixed back in.
void Scream(Canvas& c, Noise& noise) {
    const float base = 520 * noise.Range(0.85f, 1.15f);
    const float vibrato = noise.Range(5.5f, 7.5f);
    Bandpass formant1(900, 4, c.rate);
    Bandpass formant2(2500, 6, c.rate);
    Lowpass breath(3000, c.rate);
    float phase = 0;
    for (size_t i = 0; i < c.x.size(); ++i) {
        const float t = c.Time(i);
        const float u = t / c.seconds;
        // The pitch climbs to 1.35 times the base at mid-clip and returns, with a vibrato of 2 %
        // on top.
        const float hz =
            base * (1 + 0.35f * std::sin(Pi * u)) * (1 + 0.02f * std::sin(TwoPi * vibrato * t));
        // Wrapping by a full turn leaves whole-numbered harmonics unchanged and keeps the phase
        // small enough for float to stay precise.
        phase = std::fmod(phase + TwoPi * hz / float(c.rate), TwoPi);
        float voice = 0;
        for (int k = 1; k <= 8; ++k) voice += std::sin(float(k) * phase) / float(k);
        voice += 0.3f * breath(noise.Next());
        // Full level holds until u = 0.6, then falls in a straight line to 0 at the end: at u =
        // 0.8 it is 0.2 / 0.4 = 0.5.
        const float env = Attack(t, 0.06f) * std::min((1 - u) / 0.4f, 1.0f);
        c.x[i] += env * (0.6f * formant1(voice) + 0.4f * formant2(voice) + 0.1f * voice);
    }
}

// Lub-dub: the chest's knock (noise through two body resonances, 150..400 Hz) over a soft
// low thump, so a phone plays the beat and headphones feel it.
void Heartbeat(Canvas& c, Noise& noise) {
    const float beat = c.seconds / std::max(std::round(c.seconds / 0.8f), 1.0f);
    Bandpass chest(190, 2.5f, c.rate);
    Bandpass valve(330, 3, c.rate);
    for (size_t i = 0; i < c.x.size(); ++i) {
        const float t = std::fmod(c.Time(i), beat);
        const float lub = Hit(t, 0.006f, 0.07f);
        const float dub = 0.7f * Hit(t - 0.22f, 0.006f, 0.06f);
        const float n = noise.Next();
        const float knock = 1.6f * chest(n) + valve(n);
        const float low =
            0.25f * (lub * std::sin(TwoPi * 62 * t) + dub * std::sin(TwoPi * 75 * (t - 0.22f)));
        c.x[i] = (lub + dub) * knock * 4 + low;
    }
}

// The uneasy layer: a muted low note that swells and falls once a cycle, heard by its
// overtones (a band round 420 Hz), with a faint high shimmer.
void TensionPulse(Canvas& c, Noise& noise) {
    const float cycle = c.seconds / std::max(std::round(c.seconds / 1.3f), 1.0f);
    const float note = LoopFrequency(196, c.seconds);
    const float shimmer = LoopFrequency(1760, c.seconds);
    Bandpass body(420, 2, c.rate);
    float phase = 0;
    for (size_t i = 0; i < c.x.size(); ++i) {
        const float t = c.Time(i);
        phase = std::fmod(phase + TwoPi * note / float(c.rate), TwoPi);
        float saw = 0;
        for (int k = 1; k <= 8; ++k) saw += std::sin(float(k) * phase) / float(k);
        // Zero at both ends of the cycle, so one pulse runs into the next without a step.
        const float u = std::fmod(t, cycle);
        const float env = Swell(u / cycle) * Decay(u, 0.35f);
        c.x[i] =
            env * body(saw + 0.2f * noise.Next()) * 3 +
            0.04f * (0.5f + 0.5f * std::sin(TwoPi * t / cycle)) * std::sin(TwoPi * shimmer * t);
    }
}

// Short frightened breaths with a voiced whimper on the out-breath.
void Panic(Canvas& c, Noise& noise) {
    const float cycle = c.seconds / std::max(std::round(c.seconds / 0.7f), 1.0f);
    Bandpass inhale(1800, 1.5f, c.rate);
    Bandpass exhale(1200, 1.5f, c.rate);
    const float pitch = 440 * noise.Range(0.9f, 1.1f);
    float phase = 0;
    for (size_t i = 0; i < c.x.size(); ++i) {
        const float u = std::fmod(c.Time(i), cycle) / cycle;
        const float n = noise.Next();
        phase = std::fmod(phase + TwoPi * pitch * (1 - 0.1f * u) / float(c.rate), TwoPi);
        const float out = Swell((u - 0.4f) / 0.55f);
        c.x[i] = 0.6f * Swell(u / 0.35f) * inhale(n) + out * exhale(n) +
                 0.08f * out * (std::sin(phase) + 0.4f * std::sin(2 * phase));
    }
}

void Breathing(Canvas& c, Noise& noise) {
    // Fitted to the loop as the heartbeat is: 5 s holds three breaths of 1.67 s.
    const float cycle = c.seconds / std::max(std::round(c.seconds / 1.6f), 1.0f);
    Bandpass inhale(1600, 1.5f, c.rate);
    Bandpass exhale(1100, 1.5f, c.rate);
    for (size_t i = 0; i < c.x.size(); ++i) {
        const float u = std::fmod(c.Time(i), cycle) / cycle;
        // Drawn once and given to both filters, so the result does not hang on the order in which
        // the two calls below are evaluated. Both filters run all the time; the swells decide
        // which is heard.
        const float n = noise.Next();
        c.x[i] = 0.5f * Swell(u / 0.4f) * inhale(n) + Swell((u - 0.45f) / 0.5f) * exhale(n);
    }
}

// Four rising notes, each 15 % of the clip after the last. Spacing and ring scale with the length:
// in 2 s they start at 0, 0.3, 0.6 and 0.9 s.
void StaminaRestored(Canvas& c) {
    constexpr std::array notes{523.25f, 659.25f, 783.99f, 1046.5f};
    for (size_t k = 0; k < notes.size(); ++k)
        AddBell(c, c.seconds * 0.15f * float(k), notes[k], 0.5f, c.seconds * 0.25f);
}

// The hunter's own sound while it hunts: a growling breath (noise through a throat that
// opens and closes, 250..900 Hz) and a whine, over a low bed that stays a bed.
void HuntingDrone(Canvas& c, Noise& noise) {
    const float period = c.seconds;
    const float root = LoopFrequency(55 * noise.Range(0.95f, 1.05f), period);
    const float beating = LoopFrequency(root * 1.007f, period);
    const float whine = LoopFrequency(466.2f * noise.Range(0.97f, 1.03f), period);
    const float swell = LoopFrequency(0.25f, period);
    const float breath = LoopFrequency(0.6f, period);
    Bandpass throat(400, 4, c.rate);
    Bandpass rasp(900, 3, c.rate);
    float growl = 0;
    for (size_t i = 0; i < c.x.size(); ++i) {
        const float t = c.Time(i);
        const float lfo = 0.6f + 0.4f * std::sin(TwoPi * swell * t);
        const float open = 0.5f + 0.5f * std::sin(TwoPi * breath * t);
        throat.Tune(250 + 450 * open);
        // A rough pulse train at the root gives the growl its grain.
        growl = std::fmod(growl + root / float(c.rate), 1.0f);
        const float source = (growl < 0.15f ? 1.0f : 0.0f) + 0.6f * noise.Next();
        c.x[i] = 0.25f * lfo * (std::sin(TwoPi * root * t) + std::sin(TwoPi * beating * t)) +
                 open * (3 * throat(source) + 1.5f * rasp(source)) +
                 0.06f * (1 - lfo) * std::sin(TwoPi * whine * t);
    }
}

void ChasingSting(Canvas& c, Noise& noise) {
    constexpr std::array cluster{220.0f, 233.08f, 311.13f};
    Bandpass hiss(3000, 2, c.rate);
    for (size_t i = 0; i < c.x.size(); ++i) {
        const float t = c.Time(i);
        float chord = 0;
        for (const float hz : cluster) {
            for (int k = 1; k <= 6; ++k) chord += std::sin(TwoPi * hz * float(k) * t) / float(k);
        }
        c.x[i] += Hit(t, 0.005f, c.seconds * 0.3f) * chord / 3 +
                  Hit(t, 0.002f, 0.08f) * hiss(noise.Next());
    }
    AddThump(c, 0, 110, 1, 0.6f, 0.15f);
}

void Attack(Canvas& c, Noise& noise) {
    Bandpass whoosh(300, 2, c.rate);
    const float sweep = c.seconds * 0.45f;
    for (size_t i = 0; i < c.x.size(); ++i) {
        const float u = c.Time(i) / sweep;
        whoosh.Tune(300 + 2200 * std::min(u, 1.0f));
        c.x[i] += Swell(u) * whoosh(noise.Next());
    }
    AddThump(c, sweep, 120, 0.5f, 0.6f, 0.08f);
}

void Kill(Canvas& c, Noise& noise) {
    Lowpass crunch(1500, c.rate);
    const float rumbleA = 146.8f * noise.Range(0.95f, 1.05f);
    float phase = 0;
    for (size_t i = 0; i < c.x.size(); ++i) {
        const float t = c.Time(i);
        const float u = t / c.seconds;
        phase += TwoPi * (160 + 260 * Decay(t, 0.3f)) / float(c.rate);
        const float drop = Hit(t, 0.003f, 0.5f) * std::sin(phase);
        const float grit = Hit(t, 0.001f, 0.15f) * crunch(noise.Next()) * 3;
        const float dread = 0.4f * Swell(u) *
                            (std::sin(TwoPi * rumbleA * t) + std::sin(TwoPi * rumbleA * 1.06f * t));
        c.x[i] += std::tanh(3 * (drop + grit)) + dread;
    }
}

void Unlock(Canvas& c, Noise& noise) {
    Bandpass metal(5000, 3, c.rate);
    // Two metallic ticks, at the start and at 12 % of the clip, ahead of the two bells. The filter
    // is shared, so the second tick starts from what the first left in it.
    for (const float start : {0.0f, c.seconds * 0.12f}) {
        for (size_t i = size_t(start * float(c.rate)); i < c.x.size(); ++i) {
            const float t = c.Time(i) - start;
            // Ten time constants of the tick's decay. Noise is drawn only inside this window, so
            // the rest of the clip uses up no random numbers.
            if (t > 0.05f) break;
            c.x[i] += Hit(t, 0.0005f, 0.005f) * metal(noise.Next()) * 4;
        }
    }
    AddBell(c, c.seconds * 0.25f, 880, 0.5f, c.seconds * 0.2f);
    AddBell(c, c.seconds * 0.33f, 1318.5f, 0.4f, c.seconds * 0.2f);
}

void Door(Canvas& c, Noise& noise) {
    Bandpass body(700, 3, c.rate);
    Lowpass wobble(8, c.rate);
    const float creak = c.seconds * 0.7f;
    float phase = 0;
    for (size_t i = 0; i < c.x.size(); ++i) {
        const float t = c.Time(i);
        const float hz = 95 + 25 * std::sin(TwoPi * 3 * t) + 400 * wobble(noise.Next());
        phase = std::fmod(phase + TwoPi * hz / float(c.rate), TwoPi);
        float saw = 0;
        for (int k = 1; k <= 10; ++k) saw += std::sin(float(k) * phase) / float(k);
        c.x[i] += Swell(t / creak) * body(saw);
    }
    AddThump(c, creak + 0.02f, 110, 0.6f, 0.7f, 0.08f);
}

// Strikes the notes in array order at equal spacing; the last rings 1.6 times as long as the
// others.
void Jingle(Canvas& c, const std::array<float, 4>& notes, float spacing, float tau) {
    for (size_t k = 0; k < notes.size(); ++k)
        AddBell(c, spacing * float(k), notes[k], 0.5f, k + 1 == notes.size() ? tau * 1.6f : tau);
}

// The rising notes start at 0, 14, 28 and 42 % of the clip; a quieter chord joins at 55 % while
// they still ring.
void WinJingle(Canvas& c) {
    Jingle(c, {523.25f, 659.25f, 783.99f, 1046.5f}, c.seconds * 0.14f, c.seconds * 0.2f);
    for (const float hz : {261.63f, 329.63f, 392.0f})
        AddBell(c, c.seconds * 0.55f, hz, 0.25f, c.seconds * 0.25f);
}

void LoseJingle(Canvas& c) {
    Jingle(c, {392.0f, 311.13f, 261.63f, 246.94f}, c.seconds * 0.2f, c.seconds * 0.18f);
}

void Coin(Canvas& c) {
    // Clips under about 0.27 s shorten the first note: 0.2 s gives 0.06 s, so the second note
    // still has most of the clip.
    const float first = std::min(0.08f, c.seconds * 0.3f);
    for (size_t i = 0; i < c.x.size(); ++i) {
        const float t = c.Time(i);
        const float hz = t < first ? 987.77f : 1318.5f;
        // The second note's envelope restarts from zero at the switch, with its own time base.
        const float env = t < first ? Attack(t, 0.002f) : Hit(t - first, 0.001f, c.seconds * 0.25f);
        c.x[i] += env * (std::sin(TwoPi * hz * t) + std::sin(TwoPi * 3 * hz * t) / 3 +
                         std::sin(TwoPi * 5 * hz * t) / 5);
    }
}

// Shared by the arrow tick and the click, which differ in pitch and decay. The noise snap dies
// three times as fast as the tone.
void Tap(Canvas& c, Noise& noise, float hz, float tau) {
    Bandpass snap(3000, 2, c.rate);
    for (size_t i = 0; i < c.x.size(); ++i) {
        const float t = c.Time(i);
        c.x[i] += Hit(t, 0.0005f, tau) * std::sin(TwoPi * hz * t) +
                  Hit(t, 0.0002f, tau / 3) * snap(noise.Next());
    }
}

// Sines of fixed frequencies, each turned one sample on per Next() by a complex rotation in
// double precision: as exact as std::sin over minutes of sound, at a fraction of its cost.
class SineBank {
public:
    // The sines start at angle 0, cosine 1 and sine 0, so the first Next() returns zeros.
    SineBank(const std::vector<float>& hz, int rate)
        : _turnCos(hz.size()),
          _turnSin(hz.size()),
          _cos(hz.size(), 1.0),
          _sin(hz.size(), 0.0),
          _sine(hz.size()) {
        for (size_t k = 0; k < hz.size(); ++k) {
            const double w = 2 * std::numbers::pi * double(hz[k]) / rate;
            _turnCos[k] = std::cos(w);
            _turnSin[k] = std::sin(w);
        }
    }
    // The sines at the current sample, then one sample on.
    const std::vector<float>& Next() {
        for (size_t k = 0; k < _sine.size(); ++k) {
            // Both old values are needed for both new ones; overwriting _cos first would spoil the
            // rotation for _sin.
            const double c = _cos[k];
            const double s = _sin[k];
            _sine[k] = float(s);
            _cos[k] = c * _turnCos[k] - s * _turnSin[k];
            _sin[k] = c * _turnSin[k] + s * _turnCos[k];
        }
        // The vector is reused: the next call overwrites what this reference shows.
        return _sine;
    }

private:
    std::vector<double> _turnCos, _turnSin;  // one sample's angle
    std::vector<double> _cos, _sin;          // the current angle
    std::vector<float> _sine;
};

using Chords = std::array<std::array<float, 3>, 4>;

// Each place its own progression: the lobby D minor, B flat, G minor, A; the old house A
// minor, F, D minor, E; the upper floors E minor, C, A minor, B; the cellar C sharp minor
// against the D minor a semitone above it.
const Chords& ChordsOf(int chapter) {
    static constexpr std::array<Chords, 4> progressions{{
        {{{146.83f, 174.61f, 220.0f},
          {116.54f, 146.83f, 174.61f},
          {98.0f, 116.54f, 146.83f},
          {110.0f, 138.59f, 164.81f}}},
        {{{220.0f, 261.63f, 329.63f},
          {174.61f, 220.0f, 261.63f},
          {146.83f, 174.61f, 220.0f},
          {164.81f, 207.65f, 246.94f}}},
        {{{164.81f, 196.0f, 246.94f},
          {130.81f, 164.81f, 196.0f},
          {110.0f, 130.81f, 164.81f},
          {123.47f, 155.56f, 185.0f}}},
        {{{138.59f, 164.81f, 207.65f},
          {146.83f, 174.61f, 220.0f},
          {123.47f, 146.83f, 185.0f},
          {130.81f, 155.56f, 196.0f}}},
    }};
    return progressions[size_t(std::clamp(chapter + 1, 0, 3))];
}

void Music(Canvas& c, Noise& noise, int chapter) {
    // One chord a quarter of the loop, each fading into the next round the seam as well.
    const Chords& chords = ChordsOf(chapter);
    const float period = c.seconds;
    const float segment = period / float(chords.size());
    const float bellTau = std::min(1.2f, segment / 6);
    // Per chord and note: the note, a slightly sharp double and the octave above (the
    // octave below would be a drone under the mix); then per chord its bell; last the tremolo.
    std::vector<float> hz;
    for (const auto& chord : chords) {
        for (float note : chord) {
            // Kept where a phone plays it: a low note sounds an octave up.
            if (note < 130) note *= 2;
            hz.push_back(LoopFrequency(note, period));
            hz.push_back(LoopFrequency(note * 1.004f, period));
            hz.push_back(LoopFrequency(note * 2, period));
        }
    }
    for (const auto& chord : chords) hz.push_back(LoopFrequency(4 * chord[2], period));
    hz.push_back(LoopFrequency(0.2f, period));
    SineBank sines(hz, c.rate);
    constexpr size_t PerChord = 9;
    const size_t bells = chords.size() * PerChord;
    Bandpass air(500, 0.8f, c.rate);
    // The chords' weights and the bells' envelopes change slowly: they are worked out every
    // few samples only.
    constexpr size_t ControlEvery = 8;
    std::array<float, std::tuple_size_v<Chords>> weight{};
    std::array<float, std::tuple_size_v<Chords>> bell{};
    for (size_t i = 0; i < c.x.size(); ++i) {
        const std::vector<float>& sine = sines.Next();
        if (i % ControlEvery == 0) {
            const float t = c.Time(i);
            for (size_t k = 0; k < chords.size(); ++k) {
                // Distance from the chord's centre, the short way round the loop.
                const float d = std::remainder(t - segment * (float(k) + 0.5f), period);
                weight[k] = Swell(0.5f + d / (segment * 1.5f));
                // The bell strikes as the chord begins, and has died away before it ends.
                const float struck = d + segment / 2;
                bell[k] = struck >= 0 ? 0.6f * Hit(struck, 0.005f, bellTau) : 0;
            }
        }
        float pad = 0;
        for (size_t k = 0; k < chords.size(); ++k) {
            if (weight[k] <= 0) continue;
            const float* note = &sine[k * PerChord];
            for (size_t n = 0; n < PerChord; n += 3)
                pad += weight[k] * (note[n] + note[n + 1] + 0.25f * note[n + 2]);
            pad += bell[k] * sine[bells + k];
        }
        const float breath = 0.8f + 0.2f * sine.back();
        c.x[i] = breath * pad + 0.6f * air(noise.Next());
    }
}

// A short creak: a rough tone sliding about its pitch through the wood's resonance.
void AddCreak(Canvas& c, Noise& noise, float start, float seconds, float hz, float amplitude) {
    Bandpass wood(hz * 5, 4, c.rate);
    float phase = 0;
    const float wobble = noise.Range(2, 5);
    DrawEvent(c, start, seconds, [&](float& x, float t) {
        const float f = hz * (1 + 0.15f * std::sin(TwoPi * wobble * t) + 0.05f * noise.Next());
        phase = std::fmod(phase + TwoPi * f / float(c.rate), TwoPi);
        float saw = 0;
        for (int k = 1; k <= 12; ++k) saw += std::sin(float(k) * phase) / float(k);
        x += amplitude * Swell(t / seconds) * wood(saw);
    });
}

// A clock's tick: a click through a small wooden box.
void AddTick(Canvas& c, Noise& noise, float start, float hz, float amplitude) {
    Bandpass box(hz, 8, c.rate);
    DrawEvent(c, start, 0.06f, [&](float& x, float t) {
        x += amplitude * box(Hit(t, 0.0003f, 0.002f) * noise.Next() * 8);
    });
}

// A drop into water: a short rising chirp.
void AddDrip(Canvas& c, float start, float hz, float amplitude) {
    float phase = 0;
    DrawEvent(c, start, 0.12f, [&](float& x, float t) {
        phase += TwoPi * hz * (1 + 2.5f * t / 0.12f) / float(c.rate);
        x += amplitude * Hit(t, 0.001f, 0.025f) * std::sin(phase);
    });
}

// A door far off: a dull knock and its creak, both muffled by the rooms between.
void AddDistantDoor(Canvas& c, Noise& noise, float start, float amplitude) {
    std::vector<float> door(size_t(1.4f * float(c.rate)), 0.0f);
    Canvas far{.x = std::move(door), .rate = c.rate, .seconds = 1.4f};
    AddCreak(far, noise, 0, 0.8f, noise.Range(80, 120), 1);
    AddThump(far, 0.85f, 160, 0.4f, 1.5f, 0.07f);
    Lowpass wall1(1200, c.rate);
    Lowpass wall2(1200, c.rate);
    const auto first = size_t(std::max(start, 0.0f) * float(c.rate));
    for (size_t i = 0; i < far.x.size() && first + i < c.x.size(); ++i)
        c.x[first + i] += amplitude * wall2(wall1(far.x[i]));
}

// A chapter's room: a tone of air all through it (no rumble: its life is above 150 Hz) and
// the place's own events at times drawn from the name's seed: the house's clock, creaking
// floor and rain on the windows; the upper floors' wind in the roof, a radio between
// stations and distant doors; the cellar's drips, knocking pipes and the lamp's hum.
void Ambience(Canvas& c, Noise& noise, int chapter) {
    Bandpass air(700, 0.7f, c.rate);
    Bandpass hiss(3000, 1, c.rate);
    for (size_t i = 0; i < c.x.size(); ++i) {
        const float n = noise.Next();
        c.x[i] += 0.25f * air(n) + 0.08f * hiss(n);
    }
    const float period = c.seconds;
    switch (chapter) {
        case 0: {
            for (int k = 0; float(k) < period; ++k)
                AddTick(c, noise, float(k), k % 2 ? 2600.0f : 2100.0f, 0.12f);
            for (float at = noise.Range(1, 3); at < period - 1; at += noise.Range(4, 8)) {
                // One draw a statement: argument order differs between compilers.
                const float hz = noise.Range(70, 110);
                const float seconds = noise.Range(0.4f, 0.9f);
                AddCreak(c, noise, at, seconds, hz, 0.6f);
            }
            Bandpass rain(5000, 0.8f, c.rate);
            for (size_t i = 0; i < c.x.size(); ++i) {
                const float n = noise.Next();
                const float drop = n > 0.995f ? 1.0f : 0.0f;
                c.x[i] += 0.12f * rain(n) + 0.5f * rain(drop);
            }
            break;
        }
        case 1: {
            Bandpass wind(500, 3, c.rate);
            Bandpass radio(1800, 2, c.rate);
            const float gust = LoopFrequency(0.13f, period);
            const float warble = LoopFrequency(2, period);
            const float tone = LoopFrequency(1150, period);
            for (size_t i = 0; i < c.x.size(); ++i) {
                const float t = c.Time(i);
                const float g = 0.5f + 0.5f * std::sin(TwoPi * gust * t);
                wind.Tune(300 + 600 * g);
                const float n = noise.Next();
                const float station = Swell(std::fmod(t / period * 2, 1.0f));
                c.x[i] += 0.5f * (0.3f + 0.7f * g) * wind(n) +
                          0.06f * station *
                              (radio(n) + 0.3f * std::sin(TwoPi * tone * t +
                                                          3 * std::sin(TwoPi * warble * t)));
            }
            for (float at = noise.Range(2, 5); at < period - 1.5f; at += noise.Range(6, 10))
                AddDistantDoor(c, noise, at, 0.5f);
            break;
        }
        case 2: {
            for (float at = noise.Range(0.3f, 1); at < period - 0.2f; at += noise.Range(0.8f, 2))
                AddDrip(c, at, noise.Range(900, 1600), 0.35f);
            for (float at = noise.Range(2, 4); at < period - 1; at += noise.Range(5, 9)) {
                const float hz = noise.Range(280, 420);
                AddBell(c, at, hz, 0.12f, 0.25f);
                AddBell(c, at + 0.18f, hz * 1.41f, 0.08f, 0.2f);
            }
            const float hum = LoopFrequency(120, period);
            for (size_t i = 0; i < c.x.size(); ++i) {
                const float t = c.Time(i);
                c.x[i] +=
                    0.02f * (std::sin(TwoPi * hum * t) + 0.7f * std::sin(TwoPi * 2 * hum * t) +
                             0.4f * std::sin(TwoPi * 3 * hum * t));
            }
            break;
        }
        default:
            break;
    }
}

// Working on a task: the ratchet of a tool in quick clicks over the rub of the work.
void TaskLoop(Canvas& c, Noise& noise) {
    const float click = c.seconds / std::max(std::round(c.seconds / 0.125f), 1.0f);
    const float rub = LoopFrequency(2, c.seconds);
    Bandpass ratchet(2200, 5, c.rate);
    Bandpass scrape(800, 1.5f, c.rate);
    for (size_t i = 0; i < c.x.size(); ++i) {
        const float t = c.Time(i);
        const float n = noise.Next();
        const float u = std::fmod(t, click);
        c.x[i] = 1.5f * ratchet(Hit(u, 0.0005f, 0.004f) * n * 4) +
                 0.25f * (0.5f + 0.5f * std::sin(TwoPi * rub * t)) * scrape(n);
    }
}

// A task done: two bright notes a fifth apart and a little sparkle after them.
void TaskDone(Canvas& c, Noise& noise) {
    AddBell(c, 0, 659.25f, 0.5f, c.seconds * 0.3f);
    AddBell(c, c.seconds * 0.12f, 987.77f, 0.5f, c.seconds * 0.35f);
    for (int k = 0; k < 5; ++k)
        AddBell(c, c.seconds * (0.25f + 0.06f * float(k)), noise.Range(2000, 3200), 0.08f, 0.05f);
}

// A power-up fired: a whoosh that rises into a short figure of three notes; the name's seed
// picks the figure, so each power-up sounds its own.
void PowerUp(Canvas& c, Noise& noise) {
    constexpr std::array<float, 7> scale{392.0f,  440.0f,  523.25f, 587.33f,
                                         659.25f, 783.99f, 880.0f};
    auto note = [&] { return scale[size_t(noise.Range(0, 6.99f))]; };
    const float first = note();
    const float second = note() * 1.5f;
    const float third = note() * 2;
    Bandpass whoosh(400, 2, c.rate);
    const float sweep = c.seconds * 0.35f;
    for (size_t i = 0; i < c.x.size(); ++i) {
        const float u = c.Time(i) / sweep;
        whoosh.Tune(400 + 3000 * std::min(u, 1.0f));
        c.x[i] += 0.6f * Swell(u) * whoosh(noise.Next());
    }
    AddBell(c, sweep * 0.6f, first, 0.4f, c.seconds * 0.15f);
    AddBell(c, sweep * 0.6f + c.seconds * 0.1f, second, 0.4f, c.seconds * 0.15f);
    AddBell(c, sweep * 0.6f + c.seconds * 0.2f, third, 0.4f, c.seconds * 0.25f);
}

void Draw(SoundFamily family, std::string_view name, Canvas& c, Noise& noise) {
    switch (family) {
        case SoundFamily::Footstep:
            return Footstep(c, noise, false);
        case SoundFamily::HeavyFootstep:
            return Footstep(c, noise, true);
        case SoundFamily::Scream:
            return Scream(c, noise);
        case SoundFamily::Heartbeat:
            return Heartbeat(c, noise);
        case SoundFamily::TensionPulse:
            return TensionPulse(c, noise);
        case SoundFamily::Panic:
            return Panic(c, noise);
        case SoundFamily::Breathing:
            return Breathing(c, noise);
        case SoundFamily::StaminaRestored:
            return StaminaRestored(c);
        case SoundFamily::HuntingDrone:
            return HuntingDrone(c, noise);
        case SoundFamily::ChasingSting:
            return ChasingSting(c, noise);
        case SoundFamily::Attack:
            return Attack(c, noise);
        case SoundFamily::Kill:
            return Kill(c, noise);
        case SoundFamily::Unlock:
            return Unlock(c, noise);
        case SoundFamily::Door:
            return Door(c, noise);
        case SoundFamily::WinJingle:
            return WinJingle(c);
        case SoundFamily::LoseJingle:
            return LoseJingle(c);
        case SoundFamily::Coin:
            return Coin(c);
        case SoundFamily::ArrowTick:
            return Tap(c, noise, 2000, 0.008f);
        case SoundFamily::Click:
            return Tap(c, noise, 1100, 0.012f);
        case SoundFamily::Music:
            return Music(c, noise, ChapterOfClip(name));
        case SoundFamily::Ambience:
            return Ambience(c, noise, ChapterOfClip(name));
        case SoundFamily::TaskLoop:
            return TaskLoop(c, noise);
        case SoundFamily::TaskDone:
            return TaskDone(c, noise);
        case SoundFamily::PowerUp:
            return PowerUp(c, noise);
    }
}

// How loud each family peaks, so a step sits under a scream and the music under both.
float PeakOf(SoundFamily family) {
    switch (family) {
        case SoundFamily::Footstep:
            return 0.55f;
        case SoundFamily::Music:
        case SoundFamily::Ambience:
        case SoundFamily::TaskLoop:
        case SoundFamily::TensionPulse:
        case SoundFamily::Panic:
        case SoundFamily::Breathing:
        case SoundFamily::StaminaRestored:
        case SoundFamily::Coin:
            return 0.6f;
        case SoundFamily::ArrowTick:
        case SoundFamily::Click:
            return 0.5f;
        case SoundFamily::HuntingDrone:
        case SoundFamily::Unlock:
            return 0.7f;
        default:
            return 0.85f;
    }
}

// Fades the first `overlap` samples in while the same number past the end fade out over
// them: the last sample then leads into the first as any two neighbours do.
void CloseLoop(std::vector<float>& x, size_t length) {
    // Needs x.size() >= length and an overlap no longer than `length`.
    const size_t overlap = x.size() - length;
    for (size_t i = 0; i < overlap; ++i) {
        const float w = float(i) / float(overlap);
        // At i = 0 the head is replaced by x[length], the sample drawn right after the last one
        // kept. The weights add up to 1, so tones that repeat with the loop pass unchanged and
        // only the noise is really blended.
        x[i] = x[i] * w + x[length + i] * (1 - w);
    }
    x.resize(length);
}

// A few milliseconds of fade at both ends, so a one-shot starts and stops at silence.
void Taper(std::vector<float>& x, int rate) {
    // At 48000 Hz this is 48 samples in and 240 out, 1 ms and 5 ms. The quarter limit keeps the
    // fades apart in tiny clips; a fade of zero samples skips its loop and so its division.
    const size_t fadeIn = std::min(x.size() / 4, size_t(rate / 1000));
    const size_t fadeOut = std::min(x.size() / 4, size_t(rate / 200));
    for (size_t i = 0; i < fadeIn; ++i) x[i] *= float(i) / float(fadeIn);
    for (size_t i = 0; i < fadeOut; ++i) x[x.size() - 1 - i] *= float(i) / float(fadeOut);
}

}  // namespace

// The first row of Families with a matching word wins, wherever that word stands in the name:
// "door_key" is an Unlock because that row comes before Door. Only whole words count, so
// "stepping" is no step.
std::optional<SoundFamily> SoundFamilyOf(std::string_view clipName) {
    const std::vector<std::string> words = WordsOf(clipName);
    auto has = [&](std::string_view word) {
        return std::find(words.begin(), words.end(), word) != words.end();
    };
    for (const FamilyWords& entry : Families) {
        if (std::none_of(entry.words.begin(), entry.words.end(),
                         [&](std::string_view w) { return !w.empty() && has(w); }))
            continue;
        // The heavy words matter only for steps: "hunter_step" becomes heavy, "hunter_scream"
        // stays a scream.
        if (entry.family == SoundFamily::Footstep &&
            std::any_of(HeavyWords.begin(), HeavyWords.end(), has))
            return SoundFamily::HeavyFootstep;
        return entry.family;
    }
    return std::nullopt;
}

bool IsLoopable(SoundFamily family) {
    return family == SoundFamily::Music || family == SoundFamily::HuntingDrone ||
           family == SoundFamily::Heartbeat || family == SoundFamily::Breathing ||
           family == SoundFamily::Ambience || family == SoundFamily::TaskLoop ||
           family == SoundFamily::TensionPulse || family == SoundFamily::Panic;
}

int ChapterOfClip(std::string_view clipName) {
    const std::vector<std::string> words = WordsOf(clipName);
    for (const std::string& word : words) {
        if (word == "house") return 0;
        if (word == "floors" || word == "upper") return 1;
        if (word == "cellar" || word == "grounds") return 2;
    }
    return -1;
}

std::vector<float> SynthesizeSound(SoundFamily family, std::string_view clipName, float seconds,
                                   int sampleRate) {
    if (!std::isfinite(seconds) || seconds <= 0 || seconds > MaxSeconds || sampleRate < MinRate ||
        sampleRate > MaxRate) {
        Engine::Log::Error("no sound made for clip '{}': {} s at {} Hz is out of range", clipName,
                           seconds, sampleRate);
        return {};
    }
    const auto length = size_t(std::lround(double(seconds) * sampleRate));
    const bool loop = IsLoopable(family);
    const size_t seam =
        loop ? std::min(size_t(LoopSeamSeconds * float(sampleRate)), length / 2) : 0;
    Canvas canvas{
        .x = std::vector<float>(length + seam, 0.0f), .rate = sampleRate, .seconds = seconds};
    Noise noise(SeedOf(clipName));
    Draw(family, clipName, canvas, noise);

    std::vector<float>& x = canvas.x;
    if (loop) {
        CloseLoop(x, length);
    } else {
        Taper(x, sampleRate);
    }
    float peak = 0;
    for (const float sample : x) peak = std::max(peak, std::abs(sample));
    if (peak > 0) {
        const float scale = PeakOf(family) / peak;
        for (float& sample : x) sample *= scale;
    }
    return std::move(x);
}

std::vector<float> SynthesizeSound(std::string_view clipName, float seconds, int sampleRate) {
    std::optional<SoundFamily> family = SoundFamilyOf(clipName);
    if (!family) {
        Engine::Log::Warning("clip '{}' is of no known sound family; it sounds as a click",
                             clipName);
        // The seed still comes from the name, so two unknown names give clicks with different
        // noise.
        family = SoundFamily::Click;
    }
    return SynthesizeSound(*family, clipName, seconds, sampleRate);
}

Engine::AudioSampleProvider SoundSynthProvider() {
    // The lambda captures nothing, so the provider depends on no object's lifetime.
    return [](std::string_view name, float seconds, int sampleRate) {
        return SynthesizeSound(name, seconds, sampleRate);
    };
}

}  // namespace Shadehold::Content
