/*
 * Checks which voices the audio system lists after a step and with what gain, and which listener
 * it hears them from. The fixture's sources loop and are already playing, so a voice missing from
 * the list was left out by a mute, a pause, the listener or the source going away. The list is
 * rebuilt by the audio stage, so a change is followed by a step before the list is read. The
 * active listener, in contrast, is asked for directly and answers without a step.
 */
#include "engine/audio/audio_system.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace Engine {
namespace {

class AudioSystemTest : public ::testing::Test {
protected:
    // Sets the clip and turns looping on whatever the def says, so a voice cannot run out during a
    // test and leave the list for that reason.
    AudioSource& MakeSource(Vector3 position, AudioSourceDef def) {
        def.clip = clip;
        def.loop = true;
        GameObject& object = GameObject::Create("Speaker");
        object.GetTransform().SetPosition(position);
        auto& source = object.AddComponent<AudioSource>(def);
        source.Play();
        return source;
    }

    Runtime runtime{{.frameTime = 0.1f}};
    AudioSystem& audio = runtime.GetService<AudioSystem>();
    std::shared_ptr<const AudioClip> clip =
        runtime.GetService<AudioClipRegistry>().Add({.name = "hum", .length = 2});
};

TEST_F(AudioSystemTest, GainFallsWithDistanceToTheListenerByTheSpatialBlend) {
    GameObject& ear = GameObject::Create("Ear");
    ear.GetTransform().SetPosition({1, 0, 0});
    ear.AddComponent<AudioListener>();
    struct Case {
        float distance;
        AudioSourceDef def;
        float gain;
    };
    // The expected gains follow from a minimum distance of 1. By default the gain is 1 / distance,
    // so 1/4 at 4; a blend of 0.5 lies halfway between 1 and 0.25, at 0.625. Linear rolloff falls
    // from 1 at the minimum to 0 at the maximum: (10 - 4) / (10 - 1) = 2/3, and nothing is left at
    // 12.
    const Case cases[] = {
        {4, {.spatialBlend = 0}, 1.0f},
        {4, {.spatialBlend = 1}, 0.25f},
        {4, {.volume = 0.5f, .spatialBlend = 1}, 0.125f},
        {4, {.spatialBlend = 0.5f}, 0.625f},
        {0.5f, {.spatialBlend = 1}, 1.0f},                   // inside the minimum distance
        {20, {.spatialBlend = 1, .maxDistance = 10}, 0.1f},  // held from the maximum on
        {4, {.spatialBlend = 1, .maxDistance = 10, .rolloff = AudioRolloff::Linear}, 2.0f / 3},
        {12, {.spatialBlend = 1, .maxDistance = 10, .rolloff = AudioRolloff::Linear}, 0},
    };
    for (const Case& c : cases) {
        // The ear stands at x = 1, so moving along z alone makes c.distance the true distance.
        AudioSource& source = MakeSource({1, 0, c.distance}, c.def);
        runtime.Step();
        // Stays 0 when the source is not listed, so the silent row passes whether its voice is
        // dropped or listed with no gain.
        float gain = 0;
        for (const AudibleVoice& voice : audio.Audible()) {
            if (voice.source == &source) gain = voice.gain;
        }
        EXPECT_NEAR(gain, c.gain, 1e-5f) << c.distance << " blend " << c.def.spatialBlend;
        source.SetEnabled(false);
    }
}

TEST_F(AudioSystemTest, TheAudibleListCarriesWhatTheMixerNeeds) {
    GameObject::Create("Ear").AddComponent<AudioListener>();
    AudioSource& source = MakeSource({0, 0, 2}, {.pitch = 1.5f, .spatialBlend = 1});
    auto shot = runtime.GetService<AudioClipRegistry>().Add({.name = "clack", .length = 1});
    source.PlayOneShot(shot, 0.5f);
    // Three frames are 0.2 s of playback, or 0.3 s of clip at pitch 1.5. The distance of 2 halves
    // the gain, and the one-shot's own 0.5 halves it again to 0.25.
    runtime.RunFrames(3);
    ASSERT_EQ(audio.Audible().size(), 2u);
    const AudibleVoice& main = audio.Audible()[0];
    EXPECT_EQ(main.clip, clip);
    EXPECT_FALSE(main.oneShot);
    EXPECT_NEAR(main.time, 0.3f, 1e-5f);
    EXPECT_EQ(main.pitch, 1.5f);
    EXPECT_EQ(main.position, Vector3(0, 0, 2));
    EXPECT_NEAR(main.gain, 0.5f, 1e-5f);
    const AudibleVoice& oneShot = audio.Audible()[1];
    EXPECT_TRUE(oneShot.oneShot);
    EXPECT_EQ(oneShot.clip, shot);
    EXPECT_NEAR(oneShot.gain, 0.25f, 1e-5f);

    // A source that goes leaves the list at once.
    Destroy(source.GetGameObject());
    runtime.Step();
    EXPECT_TRUE(audio.Audible().empty());
}

TEST_F(AudioSystemTest, MutesPausesAndTheListenerDecideWhatIsHeard) {
    AudioSource& sound = MakeSource({}, {});
    AudioSource& music = MakeSource({}, {.group = AudioGroup::Music});
    runtime.Step();
    EXPECT_TRUE(audio.Audible().empty());  // no listener
    auto& listener = GameObject::Create("Ear").AddComponent<AudioListener>();
    runtime.Step();
    EXPECT_EQ(audio.Audible().size(), 2u);

    audio.SetGroupMuted(AudioGroup::Music, true);
    runtime.Step();
    ASSERT_EQ(audio.Audible().size(), 1u);
    EXPECT_EQ(audio.Audible()[0].source, &sound);
    EXPECT_TRUE(music.IsPlaying());  // a muted group plays on silently

    sound.SetMute(true);
    runtime.Step();
    EXPECT_TRUE(audio.Audible().empty());
    sound.SetMute(false);
    audio.SetVolume(0.5f);
    runtime.Step();
    ASSERT_EQ(audio.Audible().size(), 1u);
    EXPECT_NEAR(audio.Audible()[0].gain, 0.5f, 1e-6f);

    const float before = sound.Time();
    audio.SetPaused(true);
    runtime.RunFrames(3);
    EXPECT_TRUE(audio.Audible().empty());
    EXPECT_EQ(sound.Time(), before);
    // Resumed first, so that the empty list below is due to the listener alone.
    audio.SetPaused(false);

    listener.SetEnabled(false);
    runtime.Step();
    EXPECT_TRUE(audio.Audible().empty());
}

TEST_F(AudioSystemTest, TheFirstEnabledListenerIsHeardAndASecondIsReported) {
    EXPECT_EQ(AudioListener::Active(), nullptr);
    auto& lobby = GameObject::Create("Lobby").AddComponent<AudioListener>();
    LogCapture log;
    auto& level = GameObject::Create("Level").AddComponent<AudioListener>();
    EXPECT_EQ(AudioListener::Active(), &lobby);
    EXPECT_EQ(log.Count(LogLevel::Warning, "audio listeners"), 0) << "not before sound is made";
    runtime.Step();
    runtime.Step();
    EXPECT_EQ(log.Count(LogLevel::Warning, "2 audio listeners are enabled"), 1) << "once";
    lobby.SetEnabled(false);
    EXPECT_EQ(AudioListener::Active(), &level);
    // Coming back on puts the lobby behind the level, which has been on for longer.
    lobby.SetEnabled(true);
    EXPECT_EQ(AudioListener::Active(), &level);
}

TEST_F(AudioSystemTest, AnEarOnForPartOfAFrameOrOnAnObjectBeingLeftIsNotReported) {
    auto& lobby = GameObject::Create("Lobby").AddComponent<AudioListener>();
    GameObject& levelRoot = GameObject::Create("LevelRoot");
    // The ear sits on a child, so destroying the root has to count for the objects below it too.
    auto& level =
        GameObject::Create("Camera", &levelRoot.GetTransform()).AddComponent<AudioListener>();
    lobby.SetEnabled(false);  // the launcher switches the lobby's ear off in the same frame
    LogCapture log;
    runtime.Step();
    EXPECT_EQ(AudioListener::Active(), &level);
    lobby.SetEnabled(true);  // leaving the level: the lobby's ear back, the level going
    // The level was on before the lobby came back, so by order alone it would stay active. An ear
    // whose object is being destroyed is passed over at once, without waiting for the step that
    // removes it.
    Destroy(levelRoot);
    EXPECT_EQ(AudioListener::Active(), &lobby) << "the level's ear is on its way out";
    runtime.Step();
    EXPECT_EQ(log.Count(LogLevel::Warning, "audio listeners"), 0);
}

}  // namespace
}  // namespace Engine
