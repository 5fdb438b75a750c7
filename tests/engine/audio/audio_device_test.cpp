/*
 * Opens an AudioDevice on SDL's dummy driver and feeds it from an AudioMixer, so no sound hardware
 * is needed. The driver is chosen through an environment variable, which is why each test creates
 * its ScopedAudioDriver before it calls AudioDevice::Open. Declared first, it is also destroyed
 * last, after the device is gone.
 */
#include "engine/audio/audio_device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "engine/audio/mixer.h"
#include "engine/core/log.h"

namespace Engine {
namespace {

// Points SDL at a driver for one test and puts the environment back afterwards.
class ScopedAudioDriver {
public:
    explicit ScopedAudioDriver(const char* driver) {
        // The value is copied at once, since the pointer from getenv may not survive the setenv
        // below.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) _old = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~ScopedAudioDriver() {
        // With no earlier value to put back, the variable is removed, so the test's driver does
        // not reach later tests.
        if (_old.empty()) {
            unsetenv("SDL_AUDIODRIVER");
        } else {
            setenv("SDL_AUDIODRIVER", _old.c_str(), 1);
        }
    }
    // A copy would restore the environment a second time, perhaps in the middle of another test.
    ScopedAudioDriver(const ScopedAudioDriver&) = delete;
    ScopedAudioDriver& operator=(const ScopedAudioDriver&) = delete;

private:
    std::string _old;
};

std::vector<AudibleVoice> ToneVoice() {
    auto clip =
        std::make_shared<AudioClip>(AudioClip{.name = "tone", .length = 1, .sampleRate = 48000});
    clip->samples.resize(48000);
    // One second of a 440 Hz sine at 48000 samples per second. The voice shares ownership of the
    // clip, so the samples outlive this function.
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
        // Only the first feed has a known size, the whole empty queue. Later ones depend on how
        // much the device has played meanwhile, so they are checked by bounds.
        if (frame == 0) {
            EXPECT_EQ(fed, device->CapacityFrames());
        }
        EXPECT_GT(device->QueuedFrames(), 0) << frame;
        EXPECT_LE(device->QueuedFrames(), device->CapacityFrames()) << frame;
    }
}

TEST(AudioDeviceTest, ADriverThatCannotOpenFallsBackToTheDummyOne) {
    const ScopedAudioDriver driver("no_such_sound_driver");
    LogCapture log;
    const std::unique_ptr<AudioDevice> device = AudioDevice::Open({.latencySeconds = 0.02f});
    ASSERT_TRUE(device->IsOpen());
    EXPECT_EQ(device->Driver(), "dummy");
    EXPECT_EQ(log.Count(LogLevel::Warning, "dummy driver"), 1);
    // 0.02 s at 48000 frames per second is 960 frames.
    EXPECT_EQ(device->CapacityFrames(), 960);

    AudioMixer mixer;
    mixer.SetVoices(ToneVoice(), {});
    // The fallback device has to accept sound as well as open: its queue is still empty, so the
    // first feed fills it.
    EXPECT_EQ(device->Feed(mixer), device->CapacityFrames());
}

}  // namespace
}  // namespace Engine
