/*
 * Renders voices into memory and checks the samples themselves, so no audio device is involved.
 * The usual path is to build AudibleVoice values, pass them with a listener pose to SetVoices,
 * call Render and examine the two channels. SetVoices gives the complete set for the coming
 * frames: a voice that is still listed carries on from its cursor, and one that is left out fades
 * away and is then dropped. The test clips are chosen so that the output reveals one quantity,
 * such as the gain applied or the position in the clip. Many checks skip the first frames, where a
 * new voice is still ramping up.
 */
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace Engine {
namespace {

// Clips are sampled at the mixer's own rate, so at pitch 1 one clip sample is one output frame.
constexpr int Rate = 48000;
constexpr float TwoPi = 2 * std::numbers::pi_v<float>;

// One rendered stretch split into channels of equal length, one value per frame.
struct Stereo {
    std::vector<float> left;
    std::vector<float> right;
};

// A clip holding `wave(t)` sampled at the mixer's rate.
std::shared_ptr<const AudioClip> ClipOf(std::string name, float seconds,
                                        const std::function<float(float)>& wave) {
    auto clip = std::make_shared<AudioClip>(
        AudioClip{.name = std::move(name), .length = seconds, .sampleRate = Rate});
    // Rounded rather than cut off, so a product just under a whole number does not lose a sample;
    // 0.1 s gives 4800 samples.
    clip->samples.resize(size_t(std::lround(seconds * Rate)));
    for (size_t i = 0; i < clip->samples.size(); ++i) clip->samples[i] = wave(float(i) / Rate);
    return clip;
}

Stereo Render(AudioMixer& mixer, int frames) {
    // Render fills left and right in turn, so the buffer holds two floats per frame. Each call
    // carries on where the previous one stopped, which lets tests join the pieces into one signal.
    std::vector<float> interleaved(size_t(frames) * 2);
    mixer.Render(interleaved);
    Stereo out;
    for (size_t i = 0; i < interleaved.size(); i += 2) {
        out.left.push_back(interleaved[i]);
        out.right.push_back(interleaved[i + 1]);
    }
    return out;
}

// The largest absolute sample from index `from` on, which lets callers skip the start ramp. It is
// 0 when nothing lies past that index.
float Peak(const std::vector<float>& x, size_t from = 0) {
    float peak = 0;
    for (size_t i = from; i < x.size(); ++i) peak = std::max(peak, std::abs(x[i]));
    return peak;
}

// A measure of clicks: a jump in gain or cursor shows up as a step larger than the signal makes by
// itself. Fewer than two samples give 0.
float LargestStep(const std::vector<float>& x) {
    float step = 0;
    for (size_t i = 1; i < x.size(); ++i) step = std::max(step, std::abs(x[i] - x[i - 1]));
    return step;
}

// A voice without a source, its spatial blend and position left at their defaults, for tests where
// only clip, gain and time matter.
AudibleVoice Flat(std::shared_ptr<const AudioClip> clip, float gain, float time = 0) {
    return {.source = {}, .clip = std::move(clip), .time = time, .gain = gain};
}

class MixerTest : public ::testing::Test {
protected:
    // A live source, so voices can loop and be told apart by source.
    AudioSource& Source(bool loop) {
        return GameObject::Create("Speaker").AddComponent<AudioSource>(
            AudioSourceDef{.loop = loop});
    }

    // Declared first and so destroyed last, after the mixer and the clips.
    Runtime runtime;
    AudioMixer mixer;
    const ListenerPose ear{};
    // 100 Hz, exactly ten cycles: loops seamlessly.
    std::shared_ptr<const AudioClip> tone =
        ClipOf("tone", 0.1f, [](float t) { return std::cos(TwoPi * 100 * t); });
    // A constant signal: dividing the output by 0.5 gives the gain that was applied.
    std::shared_ptr<const AudioClip> level = ClipOf("level", 1, [](float) { return 0.5f; });
    // Its value is the time into the clip, so the output shows where the cursor is.
    std::shared_ptr<const AudioClip> clock = ClipOf("clock", 1, [](float t) { return t; });
};

TEST_F(MixerTest, AToneMixedAtAGainHasThatAmplitudeOnBothSides) {
    for (const float gain : {0.1f, 0.4f, 0.75f}) {
        // A new mixer for each gain, so no voice or ramp from the previous pass is mixed in.
        AudioMixer fresh;
        const AudibleVoice voice = Flat(tone, gain);
        fresh.SetVoices({&voice, 1}, ear);
        const Stereo out = Render(fresh, Rate / 5);
        const size_t settled = Rate / 100;  // past the start ramp
        EXPECT_NEAR(Peak(out.left, settled), gain, 1e-3f) << gain;
        EXPECT_NEAR(Peak(out.right, settled), gain, 1e-3f) << gain;
    }
}

TEST_F(MixerTest, ThreeDVoicesPanOnTheListenersRightAxisWithEqualPower) {
    struct Case {
        Vector3 position;
        float blend;
        Vector3 right;
        // Read only when centred is false.
        bool louderRight;
        bool centred;
    };
    const Case cases[] = {
        {{5, 0, 0}, 1, {1, 0, 0}, true, false},    {{-5, 0, 0}, 1, {1, 0, 0}, false, false},
        {{0, 0, 5}, 1, {1, 0, 0}, false, true},    // straight ahead
        {{5, 0, 0}, 0, {1, 0, 0}, false, true},    // 2D: never panned
        {{0, 0, -5}, 1, {0, 0, -1}, true, false},  // the listener turned: right is -z
        {{3, 0, 4}, 0.5f, {1, 0, 0}, true, false},
    };
    for (const Case& c : cases) {
        AudioMixer fresh;
        AudibleVoice voice = Flat(level, 0.8f);
        voice.spatialBlend = c.blend;
        voice.position = c.position;
        // The last case lies at 3/5 of the way to the right, and half its blend weakens that
        // further, so only the louder side is checked, not an amount.
        fresh.SetVoices({&voice, 1}, {.position = {0, 0, 0}, .right = c.right});
        const Stereo out = Render(fresh, Rate / 20);
        // Dividing by the clip's constant 0.5 leaves the channel's gain. A centred voice has 0.8
        // on both sides, and 0.64 + 0.64 = 1.28; one fully to the right has 0 and about 1.13,
        // whose squares add up to 1.28 as well.
        const float left = out.left.back() / 0.5f;
        const float right = out.right.back() / 0.5f;
        if (c.centred) {
            EXPECT_NEAR(left, right, 1e-4f) << c.position.x << "," << c.position.z;
        } else {
            EXPECT_EQ(right > left, c.louderRight) << c.position.x << "," << c.position.z;
        }
        // The same power as a 2D voice of that gain, wherever the voice is.
        EXPECT_NEAR(left * left + right * right, 2 * 0.8f * 0.8f, 1e-3f) << c.position.x;
    }
}

TEST_F(MixerTest, ALoopingVoiceWrapsWithoutAGap) {
    // Looping is a property of the source, so this voice needs a live one, unlike those made by
    // Flat.
    AudioSource& source = Source(true);
    // At pitch 1.3 the cursor steps over the seam between samples.
    const AudibleVoice voice{
        .source = Ref<AudioSource>(source), .clip = tone, .pitch = 1.3f, .gain = 0.5f};
    mixer.SetVoices({&voice, 1}, ear);
    const Stereo out = Render(mixer, Rate * 35 / 100);  // five loops and more
    const size_t settled = Rate / 100;
    float error = 0;
    for (size_t i = settled; i < out.left.size(); ++i) {
        // At pitch 1.3 the 100 Hz tone sounds at 130 Hz. Since the clip holds whole cycles, the
        // looped sound must follow one unbroken cosine from frame 0; a sample lost or repeated at
        // any seam would shift the phase of everything after it.
        const float expected = 0.5f * std::cos(TwoPi * 130 * float(i) / Rate);
        error = std::max(error, std::abs(out.left[i] - expected));
    }
    EXPECT_LT(error, 1e-3f);
}

TEST_F(MixerTest, ANonLoopingVoiceFallsSilentAtTheEndOfItsClip) {
    const AudibleVoice voice = Flat(tone, 0.5f);
    mixer.SetVoices({&voice, 1}, ear);
    const Stereo out = Render(mixer, Rate / 5);
    EXPECT_GT(Peak(out.left), 0.4f);
    // The clip ends after 4800 frames. One further frame is skipped, and from there the output
    // must be exactly zero, not merely quiet.
    EXPECT_EQ(Peak({out.left.begin() + Rate / 10 + 1, out.left.end()}), 0.0f);
}

TEST_F(MixerTest, GainChangesStartsAndStopsAreRamped) {
    AudioMixerSettings settings;
    // A ramp that moves the gain by 1 over rampSeconds changes it by this much per frame; the
    // small addend allows for rounding.
    const float bound = 1 / (settings.rampSeconds * Rate) + 1e-6f;  // per unit of signal
    std::vector<float> heard;
    auto play = [&](std::vector<AudibleVoice> voices, int frames) {
        mixer.SetVoices(voices, ear);
        const Stereo out = Render(mixer, frames);
        heard.insert(heard.end(), out.left.begin(), out.left.end());
    };
    play({Flat(level, 0.2f)}, 1000);
    // The time given is where 1000 rendered frames have brought the cursor, so this is the same
    // voice carrying on with a new gain and not a seek.
    play({Flat(level, 1.2f, 1000.0f / Rate)}, 1000);
    // The gain falls by 1.1 here. To stay within the bound, such a change has to take longer than
    // rampSeconds.
    play({Flat(level, 0.1f, 2000.0f / Rate)}, 1000);
    play({}, 1000);
    // The signal is a constant 0.5, so each step in the output is half the step in gain. The
    // joined signal also covers the seams between renders.
    EXPECT_LE(LargestStep(heard), 0.5f * bound);
    // The last frame of each stretch, when its ramp has finished: 0.1, then 0.6, then 0.05.
    EXPECT_NEAR(heard[999], 0.5f * 0.2f, 1e-5f);
    EXPECT_NEAR(heard[1999], 0.5f * 1.2f, 1e-5f);
    EXPECT_NEAR(heard[2999], 0.5f * 0.1f, 1e-5f);
    EXPECT_EQ(heard.back(), 0.0f);
    EXPECT_EQ(mixer.VoiceCount(), 0);  // a stopped voice is let go once silent
}

TEST_F(MixerTest, VoicesSumAndTheLimiterKeepsTheSumInRange) {
    const std::vector<AudibleVoice> pair{Flat(level, 0.6f), Flat(level, 0.8f)};
    mixer.SetVoices(pair, ear);
    // The sum, 0.7, must come through unchanged: the limiter leaves a mix at this level alone.
    EXPECT_NEAR(Render(mixer, Rate / 20).left.back(), 0.5f * (0.6f + 0.8f), 1e-5f);

    AudioMixer loud;
    // Six copies in phase would peak near 6 without the limiter.
    const std::vector<AudibleVoice> crowd(6, Flat(tone, 1));
    loud.SetVoices(crowd, ear);
    const Stereo out = Render(loud, Rate / 10);
    EXPECT_LE(Peak(out.left), 1.0f);
    EXPECT_LE(Peak(out.right), 1.0f);
    EXPECT_GT(Peak(out.left), 0.95f);  // limited, not silenced
}

TEST_F(MixerTest, PitchResamples) {
    for (const float pitch : {0.5f, 2.0f}) {
        AudioMixer fresh;
        AudibleVoice voice = Flat(clock, 1);
        voice.pitch = pitch;
        fresh.SetVoices({&voice, 1}, ear);
        const Stereo out = Render(fresh, Rate / 5);
        // After 0.2 s the cursor stands at 0.1 s for pitch 0.5 and at 0.4 s for pitch 2, and the
        // clip's value is that time.
        EXPECT_NEAR(out.left.back(), 0.2f * pitch, 1e-3f) << pitch;
    }
}

TEST_F(MixerTest, SmallDriftIsAbsorbedAndAJumpReSeeks) {
    // Time divided by 4 keeps the three-second clip below 0.75, clear of the limiter. The checks
    // multiply by 4 to get seconds back.
    const auto longClock = ClipOf("long clock", 3, [](float t) { return t / 4; });
    // The game's clock runs 1.5% ahead of the rendered sound, frame after frame.
    std::vector<float> heard;
    float gameTime = 0;
    for (int frame = 0; frame < 120; ++frame) {
        const AudibleVoice voice = Flat(longClock, 1, gameTime);
        mixer.SetVoices({&voice, 1}, ear);
        const Stereo out = Render(mixer, 800);
        heard.insert(heard.end(), out.left.begin(), out.left.end());
        // Each pass renders 800 frames but moves the game time by 812, so 120 passes make 2 s of
        // sound against 2.03 s of game time.
        gameTime += 1.015f * 800 / Rate;
        EXPECT_EQ(mixer.VoiceCount(), 1) << frame;
    }
    // Never re-seeked, and kept up: unheld, it would lag 0.03 s.
    EXPECT_LT(LargestStep({heard.begin() + 400, heard.end()}), 0.75f / Rate);
    EXPECT_NEAR(heard.back() * 4, gameTime, 0.012f);

    // A jump from about 2.03 s back to 0.1 s is far too large to absorb by a change of speed, so
    // the voice has to start again at the new place.
    const AudibleVoice jumped = Flat(longClock, 1, 0.1f);
    mixer.SetVoices({&jumped, 1}, ear);
    const Stereo out = Render(mixer, Rate / 50);
    EXPECT_NEAR(out.left.back() * 4, 0.1f + 0.02f, 1e-3f);  // the old playback has faded out
    // The faded playback has been dropped too, leaving only the one started at the new time.
    EXPECT_EQ(mixer.VoiceCount(), 1);
}

TEST_F(MixerTest, OverlappingOneShotsOfOneClipKeepTheirOwnCursors) {
    // Both shots share this source and the clip, so their times are all the mixer has to tell them
    // apart.
    AudioSource& source = Source(false);
    auto shot = [&](float time) {
        return AudibleVoice{.source = Ref<AudioSource>(source),
                            .clip = clock,
                            .time = time,
                            .gain = 1,
                            .oneShot = true};
    };
    // The younger shot is listed first and is nearer the older cursor than the seek
    // threshold: pairing nearest cursors first still keeps both.
    mixer.SetVoices(std::vector{shot(0.05f)}, ear);
    Render(mixer, Rate / 10);
    // The first shot has played 0.1 s from 0.05 and is now at 0.15, while a second one starts at
    // 0. Their order in the list must not decide which cursor each gets.
    mixer.SetVoices(std::vector{shot(0), shot(0.15f)}, ear);
    Render(mixer, Rate / 10);
    mixer.SetVoices(std::vector{shot(0.1f), shot(0.25f)}, ear);
    const Stereo out = Render(mixer, Rate / 10);
    EXPECT_EQ(mixer.VoiceCount(), 2);
    // Two clips that each rise by 1/Rate per frame give a normal step of 2/Rate; a swapped or
    // restarted cursor would exceed the limit.
    EXPECT_LT(LargestStep(out.left), 3.0f / Rate);
    // The last 0.1 s takes the cursors from 0.1 and 0.25 to about 0.2 and 0.35, and the output is
    // their sum.
    EXPECT_NEAR(out.left.back(), 0.2f + 0.35f, 1e-4f);
}

TEST_F(MixerTest, TheSameFramesRenderTheSameSamples) {
    auto session = [&] {
        // Each session has its own mixer and source, so nothing carries over from the first run to
        // the second.
        AudioMixer fresh;
        AudioSource& source = Source(true);
        std::vector<float> heard;
        for (int frame = 0; frame < 30; ++frame) {
            const float t = float(frame) / 60;
            std::vector<AudibleVoice> voices{{.source = Ref<AudioSource>(source),
                                              .clip = tone,
                                              .time = std::fmod(t * 1.2f, 0.1f),
                                              .pitch = 1.2f,
                                              .gain = 0.5f + 0.3f * std::sin(t * 9),
                                              .spatialBlend = 1,
                                              .position = {std::cos(t * 4) * 3, 0, 2}}};
            // The extra voice is present for three frames in every seven, so the comparison covers
            // voices that start, fade and are dropped.
            if (frame % 7 < 3) voices.push_back(Flat(clock, 0.4f, float(frame % 7) / 60));
            fresh.SetVoices(voices, {.position = {0, 0, 0}, .right = {1, 0, 0}});
            // Blocks of 790, 800 and 810 frames in turn, so the render size does not match the
            // game's step.
            const Stereo out = Render(fresh, 790 + frame % 3 * 10);
            heard.insert(heard.end(), out.left.begin(), out.left.end());
            heard.insert(heard.end(), out.right.begin(), out.right.end());
        }
        return heard;
    };
    const std::vector<float> first = session();
    // Guards against an empty success, where two silent runs would compare equal.
    EXPECT_GT(Peak(first), 0.1f);
    // Compared exactly, without a tolerance: the same calls must give the same bits.
    EXPECT_EQ(first, session());
}

// The frame loop's use: each frame the audio stage's voices and the active listener's pose.
TEST_F(MixerTest, AFrameLoopHearsTheAudioSystemsVoicesSmoothlyFromTheListener) {
    // The provider makes a ramp from 0 to just under 0.5 over the clip's length, so the level
    // heard tells how far the playback has come.
    AudioMixer fed({}, [](std::string_view, float seconds, int rate) {
        std::vector<float> ramp(size_t(std::lround(seconds * float(rate))));
        for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = 0.5f * float(i) / float(ramp.size());
        return ramp;
    });
    // Hides the fixture's `ear`; here the pose comes from the listener component on this object.
    GameObject& ear = GameObject::Create("Ear");
    ear.GetTransform().SetEulerAngles({0, 90, 0});  // facing +x: its right is -z
    ear.AddComponent<AudioListener>();
    GameObject& speaker = GameObject::Create("Speaker");
    speaker.GetTransform().SetPosition({0, 0, -3});
    // Registered with a name and a length but no samples, so the mixer has to ask the provider for
    // them.
    auto clip = runtime.GetService<AudioClipRegistry>().Add({.name = "rise", .length = 2});
    auto& source =
        speaker.AddComponent<AudioSource>(AudioSourceDef{.clip = clip, .spatialBlend = 1});
    source.Play();
    auto& audio = runtime.GetService<AudioSystem>();

    Stereo heard;
    for (int frame = 0; frame < 60; ++frame) {
        // The step comes first, so the voices and the pose taken next belong to the frame about to
        // be rendered.
        runtime.Step();
        fed.SetVoices(audio.Audible(), ListenerPose::Of(audio.ActiveListener()));
        const Stereo out = Render(fed, 790 + frame % 3 * 10);  // a device pulls unevenly
        heard.left.insert(heard.left.end(), out.left.begin(), out.left.end());
        heard.right.insert(heard.right.end(), out.right.begin(), out.right.end());
    }
    EXPECT_EQ(fed.VoiceCount(), 1);
    // Fully to the listener's right, at a third of the gain (3 m away), where the clip is now.
    const float expected = 0.5f * source.Time() / 2 * std::numbers::sqrt2_v<float> / 3;
    // The tolerance is 2 percent of the expected level, since the rendered cursor may differ
    // slightly from the source's own time.
    EXPECT_NEAR(heard.right.back(), expected, 0.02f * expected);
    EXPECT_NEAR(heard.left.back(), 0, 1e-5f);
    // At this gain the ramp itself rises by about 2.5e-6 per frame. The limit leaves room for
    // small corrections but not for a click.
    EXPECT_LT(LargestStep(heard.right), 2e-5f);
}

TEST_F(MixerTest, ClipsWithoutSamplesAreMadeOnceByTheProvider) {
    int calls = 0;
    AudioMixer provided({}, [&](std::string_view name, float seconds, int rate) {
        // Counts the requests: two voices over three frames use the clip six times, yet its
        // samples may be made only once.
        ++calls;
        EXPECT_EQ(name, "hum");
        EXPECT_EQ(rate, Rate);
        return std::vector<float>(size_t(std::lround(seconds * float(rate))), 0.25f);
    });
    const auto hum = std::make_shared<const AudioClip>(AudioClip{.name = "hum", .length = 0.5f});
    for (int frame = 0; frame < 3; ++frame) {
        const std::vector<AudibleVoice> voices{Flat(hum, 1, float(frame) / 60), Flat(hum, 1, 0.3f)};
        provided.SetVoices(voices, ear);
        // Both voices play the constant 0.25 at gain 1, so their sum is 0.5 in every frame, the
        // first included.
        EXPECT_NEAR(Render(provided, 800).left.back(), 0.5f, 1e-5f);
    }
    EXPECT_EQ(calls, 1);
}

TEST_F(MixerTest, AMissingOrMisfitSoundIsReportedAndNeverFatal) {
    // Gives a buffer of the right size for any length, so the one case that uses it can fail only
    // because of that length.
    auto anything = [](std::string_view, float seconds, int rate) {
        return std::vector<float>(size_t(std::lround(seconds * float(rate))), 0.5f);
    };
    struct Case {
        float length;
        // An empty function stands for a mixer with no provider at all.
        AudioSampleProvider provider;
        const char* warning;
    };
    const Case cases[] = {
        {0.5f, {}, "no sound is made"},
        {0.5f, [](std::string_view, float, int) { return std::vector<float>(7, 0.5f); },
         "instead of"},
        {0.5f, [](std::string_view, float, int) { return std::vector<float>(); }, "instead of"},
        {1e7f, anything, "over the"},
    };
    // The cases are a missing provider, one that returns 7 samples, one that returns none, and a
    // clip of 1e7 s. The last would need 480 billion samples, so the limit has to act before a
    // buffer of that size is requested.
    for (const Case& c : cases) {
        const auto hum =
            std::make_shared<const AudioClip>(AudioClip{.name = "hum", .length = c.length});
        const AudibleVoice voice = Flat(hum, 1);
        LogCapture log;
        AudioMixer fresh({}, c.provider);
        // Two frames use the same clip, but the count below allows one warning: the failure is
        // remembered and not reported again each frame.
        for (int frame = 0; frame < 2; ++frame) {
            fresh.SetVoices({&voice, 1}, ear);
            const Stereo out = Render(fresh, Rate / 10);
            EXPECT_EQ(Peak(out.left, 100), 0.0f) << c.warning;
        }
        EXPECT_EQ(log.Count(LogLevel::Warning, c.warning), 1) << c.warning;
    }
}

// Noise from a fixed generator: the same samples every run.
std::shared_ptr<const AudioClip> NoiseClip() {
    // Captured by value, so each call of NoiseClip starts the sequence from the same state.
    uint32_t state = 12345;
    return ClipOf("noise", 0.5f, [state](float) mutable {
        state = state * 1664525u + 1013904223u;
        // The shift leaves 24 bits, from 0 to 2^24 - 1. Dividing by 2^23 and subtracting 1 maps
        // them to the range from -1 up to just below 1.
        return float(state >> 8) / float(1u << 23) - 1;
    });
}

// The energy of the sample-to-sample steps: it grows with the highs.
double StepEnergy(const std::vector<float>& x, size_t from) {
    double sum = 0;
    // Starts at from + 1, so both samples of the first difference lie at or after `from`.
    for (size_t i = from + 1; i < x.size(); ++i) sum += double(x[i] - x[i - 1]) * (x[i] - x[i - 1]);
    return sum;
}

TEST_F(MixerTest, AMuffledVoiceLosesItsHighsAndKeepsItsBody) {
    const std::shared_ptr<const AudioClip> noise = NoiseClip();
    // Only the muffle differs between the renders; clip, gain and length are the same, which makes
    // their energies comparable.
    auto render = [&](float muffle) {
        AudioMixer fresh;
        AudibleVoice voice = Flat(noise, 0.5f);
        voice.muffle = muffle;
        fresh.SetVoices({&voice, 1}, ear);
        return Render(fresh, Rate / 4).left;
    };
    const std::vector<float> clear = render(0);
    const std::vector<float> half = render(0.5f);
    const std::vector<float> walled = render(1);
    const size_t settled = Rate / 50;
    // Each step of muffle dulls it more; through a wall the highs are down by over 20 dB.
    EXPECT_LT(StepEnergy(half, settled), StepEnergy(clear, settled));
    EXPECT_LT(StepEnergy(walled, settled), StepEnergy(half, settled));
    // Energy goes with the square of the amplitude, so a factor of 100 is 20 dB.
    EXPECT_LT(StepEnergy(walled, settled), StepEnergy(clear, settled) / 100);
    EXPECT_GT(Peak(walled, settled), 0.01f);  // dull, not gone
    // A clear voice is the clip itself.
    EXPECT_NEAR(clear.back(), 0.5f * noise->samples[clear.size() - 1], 1e-4f);
}

TEST_F(MixerTest, LoudMomentsAreDuckedUnderTheCeilingAndTheMixComesBack) {
    // Hides the fixture's mixer with one whose ceiling, threshold and release are set here, so the
    // limits checked below do not hang on the defaults.
    AudioMixer mixer({.ceiling = 0.93f, .busThreshold = 0.7f, .busReleaseSeconds = 0.3f});
    std::vector<AudibleVoice> crowd;
    for (int i = 0; i < 8; ++i) {
        AudibleVoice voice = Flat(tone, 1);
        // Each voice gets its own looping source: the 0.1 s tone has to last through a render of
        // half a second, and the eight must count as separate voices.
        voice.source = &Source(true);
        crowd.push_back(voice);
    }
    mixer.SetVoices(crowd, ear);
    // Eight tones in phase would peak at 8, far above the ceiling.
    const Stereo loud = Render(mixer, Rate / 2);
    EXPECT_LE(Peak(loud.left), 0.93f);
    EXPECT_LE(Peak(loud.right), 0.93f);
    EXPECT_GT(Peak(loud.left, Rate / 100), 0.6f);  // ducked, not silenced

    // At 0.3 this voice is well below the threshold of 0.7, so once the bus has recovered nothing
    // should hold it down.
    AudibleVoice quiet = Flat(tone, 0.3f);
    quiet.source = &Source(true);
    mixer.SetVoices({&quiet, 1}, ear);
    // Two seconds is more than six times the release of 0.3 s. Measuring sooner would find the mix
    // still ducked.
    Render(mixer, 2 * Rate);  // the crowd fades, the bus recovers
    EXPECT_NEAR(Peak(Render(mixer, Rate / 10).left), 0.3f, 0.01f);
}

}  // namespace
}  // namespace Engine
