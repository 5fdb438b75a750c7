/*
 * Checks the sound synthesiser from outside: which family a clip name maps to, which samples come
 * back for a name, length and rate, and what is logged for a bad request or an unknown name. One
 * table of example clips drives the checks of name lookup, level, range and repeatability.
 * IsLoopable then sends each row either to the loop seam check or to the silent-ends check. The
 * remaining tests name their clips themselves, and those about messages open a LogCapture before
 * the call they watch.
 */
#include "content/audio/sound_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"

namespace Shadehold::Content {
namespace {

constexpr int Rate = 48000;

struct Example {
    const char* name;
    SoundFamily family;
    // The loop check reads 200 samples in from both ends, so a loopable row must last at least 200
    // / 48000 s, about 4.2 ms.
    float seconds;
};

// A clip of every family, named as the game names them.
constexpr Example Examples[] = {
    {"survivor_step_2", SoundFamily::Footstep, 0.3f},
    {"hunter_step_1", SoundFamily::HeavyFootstep, 0.45f},
    {"survivor_scream_3", SoundFamily::Scream, 1.7f},
    {"survivor_panic", SoundFamily::Panic, 6.0f},
    {"threat_heartbeat", SoundFamily::Heartbeat, 4.8f},
    {"threat_pulse", SoundFamily::TensionPulse, 5.2f},
    {"survivor_exhausted", SoundFamily::Breathing, 3.2f},
    {"survivor_reload", SoundFamily::StaminaRestored, 0.9f},
    {"maw_hunting", SoundFamily::HuntingDrone, 9.0f},
    {"husk_chasing", SoundFamily::ChasingSting, 2.4f},
    {"hunter_attack", SoundFamily::Attack, 0.8f},
    {"shade_kill_player", SoundFamily::Kill, 2.2f},
    {"key_unlock", SoundFamily::Unlock, 0.7f},
    {"elevator_door", SoundFamily::Door, 1.5f},
    {"survivor_win", SoundFamily::WinJingle, 2.6f},
    {"lose", SoundFamily::LoseJingle, 2.0f},
    {"coin", SoundFamily::Coin, 0.4f},
    {"minigame_arrow", SoundFamily::ArrowTick, 0.06f},
    {"button_click", SoundFamily::Click, 0.08f},
    {"lobby_music", SoundFamily::Music, 24.0f},
    {"music_cellar", SoundFamily::Music, 24.0f},
    {"ambience_house", SoundFamily::Ambience, 20.0f},
    {"ambience_floors", SoundFamily::Ambience, 20.0f},
    {"ambience_cellar", SoundFamily::Ambience, 20.0f},
    {"task_working", SoundFamily::TaskLoop, 2.0f},
    {"task_done", SoundFamily::TaskDone, 1.2f},
    {"powerup_speed", SoundFamily::PowerUp, 1.0f},
};

// Sums in double so that the many small squares of a long clip aren't lost to float rounding. An
// empty clip gives 0 / 0, a NaN, which fails the EXPECT_GT checks made on it.
float Rms(const std::vector<float>& x) {
    double sum = 0;
    for (const float v : x) sum += double(v) * v;
    return float(std::sqrt(sum / double(x.size())));
}

TEST(SoundSynthTest, ClipNamesFindTheirFamilyByWord) {
    for (const Example& e : Examples) EXPECT_EQ(SoundFamilyOf(e.name), e.family) << e.name;
    struct Case {
        const char* name;
        std::optional<SoundFamily> family;
    };
    // These names test the matching itself: upper case, "-" and "." are read like lower case and
    // "_", the plural "coins" still finds Coin, and "window" must not match through its first
    // three letters.
    const Case cases[] = {
        {"hunter_kill", SoundFamily::Kill},  // "kill" wins over the hunter's name
        {"maw_win", SoundFamily::WinJingle},
        {"shade_step_2", SoundFamily::HeavyFootstep},
        {"Survivor-Step.3", SoundFamily::Footstep},
        {"coins_reward", SoundFamily::Coin},
        {"window_open", std::nullopt},  // a word, not a part of one
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(SoundFamilyOf(c.name), c.family) << c.name;
}

TEST(SoundSynthTest, EveryFamilyIsAudibleInRangeOfTheLengthAskedAndRepeatable) {
    for (const Example& e : Examples) {
        const std::vector<float> x = SynthesizeSound(e.name, e.seconds, Rate);
        // The length is rounded, not cut: 0.7f is slightly under 0.7, so times 48000 it gives
        // 33599.9994, which must become 33600 samples and not 33599.
        ASSERT_EQ(x.size(), size_t(std::lround(double(e.seconds) * Rate))) << e.name;
        EXPECT_GT(Rms(x), 0.01f) << e.name;
        // A NaN sample fails here too, since its comparison with 1 is false.
        EXPECT_TRUE(std::all_of(x.begin(), x.end(), [](float v) { return std::abs(v) <= 1; }))
            << e.name;
        // Exact equality, so a second call may not depend on anything the first one left behind.
        EXPECT_EQ(x, SynthesizeSound(e.name, e.seconds, Rate)) << e.name;
    }
}

TEST(SoundSynthTest, OddLengthsAndRatesGiveExactlyThatManySamples) {
    // The first pair is 542.43 samples and must give 542.
    for (const auto& [seconds, rate] :
         {std::pair{0.0123f, 44100}, std::pair{1.0f / 3, 22050}, std::pair{7.77f, 48000}}) {
        EXPECT_EQ(SynthesizeSound("lobby_music", seconds, rate).size(),
                  size_t(std::lround(double(seconds) * rate)));
        EXPECT_EQ(SynthesizeSound("survivor_step_1", seconds, rate).size(),
                  size_t(std::lround(double(seconds) * rate)));
    }
}

TEST(SoundSynthTest, LoopsRunOnFromTheirLastSampleIntoTheirFirst) {
    for (const Example& e : Examples) {
        if (!IsLoopable(e.family)) continue;
        const std::vector<float> x = SynthesizeSound(e.name, e.seconds, Rate);
        // The seam is no bigger a step than the sound takes on either side of it: no click.
        constexpr size_t Near = 200;
        // The largest step between neighbouring samples among the first 200 and the last 200. If
        // it is 0.01, ends of 0.002 and 0.009 pass, while ends of 0.002 and 0.05 fail.
        float nearby = 0;
        for (size_t i = 1; i < Near; ++i) {
            nearby = std::max({nearby, std::abs(x[i] - x[i - 1]),
                               std::abs(x[x.size() - i] - x[x.size() - i - 1])});
        }
        EXPECT_LE(std::abs(x.front() - x.back()), nearby + 1e-6f) << e.name;
    }
}

TEST(SoundSynthTest, OneShotsStartAndEndInSilence) {
    for (const Example& e : Examples) {
        if (IsLoopable(e.family)) continue;
        const std::vector<float> x = SynthesizeSound(e.name, e.seconds, Rate);
        // A one-shot starts out of silence, so a first sample other than zero would be heard as a
        // click; the tail may stop within 0.001 of zero, which is -60 dB of full scale.
        EXPECT_EQ(x.front(), 0.0f) << e.name;
        EXPECT_LT(std::abs(x.back()), 1e-3f) << e.name;
    }
}

TEST(SoundSynthTest, TheHuntersStepIsLowerThanASurvivors) {
    // Counts sign changes as a rough measure of pitch: a 100 Hz sine gives about 200 a second.
    // Zero counts as positive.
    auto crossingsPerSecond = [](const std::vector<float>& x) {
        int crossings = 0;
        for (size_t i = 1; i < x.size(); ++i) crossings += (x[i - 1] < 0) != (x[i] < 0);
        return float(crossings) * Rate / float(x.size());
    };
    for (const char* variant : {"1", "2"}) {
        const std::string suffix = std::string("_step_") + variant;
        EXPECT_LT(crossingsPerSecond(SynthesizeSound("hunter" + suffix, 0.45f, Rate)),
                  crossingsPerSecond(SynthesizeSound("survivor" + suffix, 0.45f, Rate)))
            << variant;
    }
}

TEST(SoundSynthTest, VariantsOfOneFamilyDiffer) {
    EXPECT_NE(SynthesizeSound("survivor_step_1", 0.32f, Rate),
              SynthesizeSound("survivor_step_2", 0.32f, Rate));
    EXPECT_NE(SynthesizeSound("survivor_scream_1", 1.1f, Rate),
              SynthesizeSound("survivor_scream_2", 1.1f, Rate));
}

TEST(SoundSynthTest, LengthsAndRatesOutOfRangeAreRefusedWithAnError) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN has its own case because it compares false with every limit, so a plain "seconds <= 0"
    // test would let it through.
    for (const auto& [seconds, rate] :
         {std::pair{0.0f, Rate}, std::pair{-1.0f, Rate}, std::pair{nan, Rate},
          std::pair{601.0f, Rate}, std::pair{1.0f, 0}, std::pair{1.0f, 1000000}}) {
        // A fresh capture for each pair keeps the count of one from including earlier refusals.
        Engine::LogCapture log;
        EXPECT_TRUE(SynthesizeSound("coin", seconds, rate).empty()) << seconds << " " << rate;
        EXPECT_EQ(log.Count(Engine::LogLevel::Error, "coin"), 1) << seconds << " " << rate;
    }
}

TEST(SoundSynthTest, AnUnknownNameSoundsAsAClickWithAWarning) {
    Engine::LogCapture log;
    const std::vector<float> x = SynthesizeSound("glockenspiel", 0.1f, Rate);
    // Counted before the next call, so only the lookup by name can have logged the warning.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "glockenspiel"), 1);
    // Name, length and rate match the first call, which leaves the family chosen by lookup as the
    // one thing compared.
    EXPECT_EQ(x, SynthesizeSound(SoundFamily::Click, "glockenspiel", 0.1f, Rate));
    EXPECT_GT(Rms(x), 0.01f);
}

TEST(SoundSynthTest, TheProviderGivesTheMixerTheSynthesisedSound) {
    const Engine::AudioSampleProvider provider = SoundSynthProvider();
    EXPECT_EQ(provider("maw_hunting", 9.0f, Rate), SynthesizeSound("maw_hunting", 9.0f, Rate));
}

}  // namespace
}  // namespace Shadehold::Content
