/*
 * Drives an audio source through a runtime whose frames last 0.1 s, so that playback positions can
 * be worked out by hand. The tests make a speaker with the fixture, use the source's controls and
 * step the runtime, whose audio stage moves the positions on. The step that first picks up a
 * started clip leaves it at 0, so n steps after Play give n - 1 frames of playback. Warnings are
 * counted by a log capture, which has to exist before the call that logs.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace Engine {
namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSource& MakeSource(AudioSourceDef def = {}) {
        // A def without a clip gets the half-second one, so a test names only the fields it is
        // about.
        if (!def.clip) def.clip = halfSecond;
        return GameObject::Create("Speaker").AddComponent<AudioSource>(def);
    }

    // Declared first: the clips below are registered through its service while the members are
    // being built.
    Runtime runtime{{.frameTime = 0.1f}};
    std::shared_ptr<const AudioClip> halfSecond =
        runtime.GetService<AudioClipRegistry>().Add({.name = "roar", .length = 0.5f});
    std::shared_ptr<const AudioClip> blip =
        runtime.GetService<AudioClipRegistry>().Add({.name = "blip", .length = 0.25f});
};

TEST_F(AudioSourceTest, ANonLoopingClipStopsPlayingAtItsLength) {
    struct Case {
        float pitch;
        int framesPlaying;  // Audio stages after the one that started it
    };
    // At pitch 2 the position moves 0.2 s a frame: 0.4 after two frames, and the third would reach
    // 0.6, past the 0.5 s length. At pitch 0.5 it moves 0.05, so the tenth frame ends it.
    for (Case c : {Case{1, 4}, Case{2, 2}, Case{0.5f, 9}}) {
        AudioSource& source = MakeSource({.pitch = c.pitch});
        source.Play();
        runtime.Step();
        EXPECT_EQ(source.Time(), 0.0f);  // heard from the start in its first frame
        runtime.RunFrames(c.framesPlaying);
        EXPECT_TRUE(source.IsPlaying()) << c.pitch;
        EXPECT_NEAR(source.Time(), 0.1f * c.pitch * c.framesPlaying, 1e-5f);
        runtime.Step();
        EXPECT_FALSE(source.IsPlaying()) << c.pitch;
        EXPECT_EQ(source.Time(), 0.0f);
    }
}

TEST_F(AudioSourceTest, ALoopingClipWrapsAndTheTimeScaleDoesNotSlowIt) {
    AudioSource& source = MakeSource({.loop = true});
    source.Play();
    Time::SetTimeScale(0);
    runtime.RunFrames(9);  // 0.8 s of playback
    EXPECT_TRUE(source.IsPlaying());
    // 0.8 s in a clip of 0.5 s wraps once, to 0.3.
    EXPECT_NEAR(source.Time(), 0.3f, 1e-5f);
    source.SetTime(7);
    EXPECT_LT(source.Time(), 0.5f);
}

TEST_F(AudioSourceTest, OneShotsLayerOverTheMainClipAndEndOnTheirOwn) {
    AudioSource& source = MakeSource();
    source.PlayOneShot(blip, 0.5f);
    source.PlayOneShot(halfSecond);
    // Play was not called: one-shots alone make the source count as playing.
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.OneShotCount(), 2);
    runtime.RunFrames(4);  // the blip has played its 0.25 s
    EXPECT_EQ(source.OneShotCount(), 1);
    runtime.RunFrames(2);
    EXPECT_FALSE(source.IsPlaying());

    source.Play();
    source.PlayOneShot(blip);
    source.Stop();  // stops the one-shots too
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.OneShotCount(), 0);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndPlayRestarts) {
    AudioSource& source = MakeSource();
    source.Play();
    runtime.RunFrames(3);
    source.Pause();
    runtime.RunFrames(10);
    EXPECT_FALSE(source.IsPlaying());
    // Three steps gave 0.2 s, and the ten paused ones added nothing.
    EXPECT_NEAR(source.Time(), 0.2f, 1e-5f);
    source.UnPause();
    runtime.Step();
    EXPECT_NEAR(source.Time(), 0.3f, 1e-5f);
    source.Play();
    runtime.Step();
    EXPECT_EQ(source.Time(), 0.0f);
}

TEST_F(AudioSourceTest, OnlyALiveSourcePlaysAndSwitchingItOffStopsIt) {
    AudioSource& source = MakeSource({.loop = true});
    source.Play();
    runtime.Step();
    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying());
    LogCapture log;
    source.Play();
    source.PlayOneShot(blip);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(log.Count(LogLevel::Warning, "on a disabled source"), 2);

    source.SetPlayOnAwake(true);
    // With play-on-awake set, switching on starts the clip without a call to Play.
    source.SetEnabled(true);
    EXPECT_TRUE(source.IsPlaying());
    source.GetGameObject().SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, SettingTheClipStopsTheMainClip) {
    AudioSource& source = MakeSource();
    source.Play();
    source.SetClip(blip);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.Clip(), blip);
    source.SetClip(nullptr);
    LogCapture log;
    source.Play();
    EXPECT_EQ(log.Count(LogLevel::Warning, "Play without a clip"), 1);
}

TEST_F(AudioSourceTest, APlayInOnLateUpdateIsHeardInTheSameFrame) {
    // Starts the source once, from a late update. The single step below must already list the
    // voice, which holds only if the audio stage runs after late updates.
    struct Trigger : Component {
        void OnLateUpdate() override {
            if (!played) GetComponent<AudioSource>()->Play();
            played = true;
        }
        bool played = false;
    };
    GameObject::Create("Ear").AddComponent<AudioListener>();
    AudioSource& source = MakeSource();
    source.GetGameObject().AddComponent<Trigger>();
    runtime.Step();
    const auto& audible = runtime.GetService<AudioSystem>().Audible();
    ASSERT_EQ(audible.size(), 1u);
    EXPECT_EQ(audible[0].time, 0.0f);
}

TEST_F(AudioSourceTest, SettersKeepValuesInRange) {
    AudioSource& source = MakeSource();
    source.SetVolume(2);
    source.SetPitch(-1);
    source.SetSpatialBlend(1.5f);
    // Both distances are negative and the maximum lies below the minimum. Only the outcome's order
    // is checked: a minimum above 0 and a maximum above that.
    source.SetDistances(-3, -5);
    EXPECT_EQ(source.Volume(), 1.0f);
    EXPECT_EQ(source.Pitch(), 0.0f);
    EXPECT_EQ(source.SpatialBlend(), 1.0f);
    EXPECT_GT(source.MinDistance(), 0.0f);
    EXPECT_GT(source.MaxDistance(), source.MinDistance());
}

}  // namespace
}  // namespace Engine
