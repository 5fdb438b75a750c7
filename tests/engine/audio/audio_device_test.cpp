/*
 * Opens audio devices through SDL drivers picked by environment variables, then checks which
 * driver was used and how much sound the queue takes from a mixer. Each test sets the environment
 * first and opens the device second, since the choice is made during Open. The guards are declared
 * before the device, so the device is destroyed before the old environment comes back.
 */
#include "engine/audio/audio_device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <string>

#include "engine/audio/mixer.h"
#include "engine/core/log.h"

namespace Engine {
namespace {

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedEnvironment {
public:
    // Only the pointer to the name is kept, for use in the destructor, so it must outlive the
    // guard; string literals do.
    ScopedEnvironment(const char* name, const char* value) : _name(name) {
        // Copied into a string because setenv may invalidate the pointer getenv returned. The
        // optional stays empty for an unset variable, which keeps that case apart from one set to
        // an empty value.
        if (const char* old = std::getenv(name)) _old = old;
        setenv(name, value, 1);
    }
    ~ScopedEnvironment() {
        if (_old) {
            setenv(_name, _old->c_str(), 1);
        } else {
            unsetenv(_name);
        }
    }
    // A copy would restore the variable a second time, possibly after another guard had changed
    // it.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* _name;
    std::optional<std::string> _old;
};

// Points SDL at a driver for one test.
class ScopedAudioDriver : public ScopedEnvironment {
public:
    explicit ScopedAudioDriver(const char* driver) : ScopedEnvironment("SDL_AUDIODRIVER", driver) {}
};

// One second of a 440 Hz tone with its samples already filled in, so the mixer needs no provider
// to make them.
std::vector<AudibleVoice> ToneVoice() {
    auto clip =
        std::make_shared<AudioClip>(AudioClip{.name = "tone", .length = 1, .sampleRate = 48000});
    clip->samples.resize(48000);
    for (size_t i = 0; i < clip->samples.size(); ++i)
        clip->samples[i] = std::sin(2 * std::numbers::pi_v<float> * 440 * float(i) / 48000);
    return {AudibleVoice{.source = {}, .clip = clip, .gain = 0.5f}};
}

TEST(AudioDeviceTest, TheDummyDriverOpensAndTakesAFewFramesOfSound) {
    const ScopedAudioDriver driver("dummy");
    const std::unique_ptr<AudioDevice> device = AudioDevice::Open();
    ASSERT_TRUE(device->IsOpen());
    EXPECT_EQ(device->Driver(), "dummy");
    EXPECT_EQ(device->SampleRate(), 48000);

    AudioMixer mixer;
    const std::vector<AudibleVoice> voices = ToneVoice();
    // The first feed fills the queue; the later ones only top it up.
    for (int frame = 0; frame < 5; ++frame) {
        mixer.SetVoices(voices, {});
        const int fed = device->Feed(mixer);
        if (frame == 0) {
            // The queue starts empty, so the first feed must take exactly the whole capacity.
            EXPECT_EQ(fed, device->CapacityFrames());
        }
        EXPECT_GT(device->QueuedFrames(), 0) << frame;
        EXPECT_LE(device->QueuedFrames(), device->CapacityFrames()) << frame;
    }
}

TEST(AudioDeviceTest, ADriverThatCannotOpenFallsBackToTheDummyOne) {
    const ScopedAudioDriver driver("no_such_sound_driver");
    // Must exist before Open, which is where the fallback warning is logged.
    LogCapture log;
    const std::unique_ptr<AudioDevice> device = AudioDevice::Open({.latencySeconds = 0.02f});
    ASSERT_TRUE(device->IsOpen());
    EXPECT_EQ(device->Driver(), "dummy");
    EXPECT_EQ(log.Count(LogLevel::Warning, "dummy driver"), 1);
    // 0.02 s of latency at 48000 frames a second is 960 frames.
    EXPECT_EQ(device->CapacityFrames(), 960);

    AudioMixer mixer;
    mixer.SetVoices(ToneVoice(), {});
    EXPECT_EQ(device->Feed(mixer), device->CapacityFrames());
}

TEST(AudioDeviceTest, AFailedSoundCardProbeLeavesStderrToTheGame) {
    // A card that is not there: libasound would narrate the failure line by line.
    const ScopedEnvironment card("ALSA_CARD", "no_such_card");
    const ScopedAudioDriver driver("alsa");
    // The capture spans Open alone, so the text searched below holds only what opening the device
    // printed.
    testing::internal::CaptureStderr();
    const std::unique_ptr<AudioDevice> device = AudioDevice::Open();
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(device->IsOpen());
    EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
}

}  // namespace
}  // namespace Engine
