/*
 * Checks how the sound and music switches, kept as integers in the preferences, govern what is
 * heard. Each test has its own runtime and preferences scope, and the audio tests build their
 * manager through one helper with a fixed volume table and four jingles. Volumes are read from
 * sources that a controller adjusts as frames are stepped, while jingles and single sounds are
 * counted as temporary root objects in the active scene. The last two tests leave the manager out
 * and drive the switch button and its saver, which use the same kind of preference keys.
 */
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/storage/preferences.h"
#include "game/services/audio_data_manager.h"
#include "game/services/audio_name_controller.h"
#include "game/services/switch_button.h"

namespace {

using Brightkit::AudioDataManager;
using Engine::Preferences;

class AudioSettingsTest : public testing::Test {
protected:
    // Builds a manager whose name table lists "music" twice, at 0.4 and then at 0.1, so a test can
    // tell which entry a lookup takes. Calling it again within a test models a second start on the
    // same preferences.
    AudioDataManager MakeManager() {
        auto& clips = runtime.GetService<Engine::AudioClipRegistry>();
        std::vector<Brightkit::AudioData> jingles;
        // The order matters: jingles are fetched by enumerator, and the tests expect Coin to give
        // the third entry and MinigameArrow the fourth.
        for (const char* name : {"win", "lose", "coin", "arrow"})
            jingles.push_back({clips.Add({.name = name, .length = 0.5f}), 0.7f});
        return AudioDataManager(
            {.audioNameControllerArray = {{"music", 0.4f}, {"steps", 0.8f}, {"music", 0.1f}},
             .audioData = std::move(jingles)});
    }
    // Creates an object with an audio source and the controller that sets its volume. The
    // controller keeps the address of the manager, so the manager has to outlive the frames
    // stepped afterwards.
    Engine::AudioSource& Source(const char* object, bool music, const std::string& name,
                                const AudioDataManager& manager) {
        Engine::GameObject& go = Engine::GameObject::Create(object);
        auto& source = go.AddComponent<Engine::AudioSource>();
        go.AddComponent<Brightkit::AudioNameController>(Brightkit::AudioNameControllerDef{
            .isMainMusic = music, .name = name, .audioDataManager = &manager});
        return source;
    }
    // Counts the playing one-shot sounds by the name of their root object; the comparison adds 1
    // for a match and 0 otherwise.
    int OneShots() {
        int count = 0;
        for (Engine::GameObject* root : runtime.Scenes().ActiveScene().GetRootGameObjects())
            count += root->Name() == "One shot audio";
        return count;
    }

    Engine::Runtime runtime;
    Engine::PreferencesScope preferences;
};

TEST_F(AudioSettingsTest, TheSwitchesExistFromTheFirstStartOn) {
    EXPECT_FALSE(Preferences::HasKey("is_sound_on"));
    AudioDataManager manager = MakeManager();
    // The fallback of -1 differs from both stored states, so a missing key can't pass for a switch
    // that is on or off.
    EXPECT_EQ(Preferences::GetInt("is_sound_on", -1), 1);
    EXPECT_EQ(Preferences::GetInt("is_music_on", -1), 1);
    // The music switch is stored as off before the second manager is made, so a constructor that
    // wrote its default of 1 over an existing key would be noticed.
    Preferences::SetInt("is_music_on", 0);
    AudioDataManager again = MakeManager();
    EXPECT_FALSE(again.IsMusicOn()) << "an existing value is kept";
}

TEST_F(AudioSettingsTest, VolumesFollowTheSwitchesWithinOneFrameByTheFirstNameInTheTable) {
    AudioDataManager manager = MakeManager();
    Engine::AudioSource& music = Source("Music", true, "music", manager);
    Engine::AudioSource& steps = Source("Steps", false, "steps", manager);
    // The controllers need a frame to bring the volumes to their sources. Music then has 0.4, from
    // the first of its two entries, not 0.1.
    runtime.Step();
    EXPECT_FLOAT_EQ(music.Volume(), 0.4f);
    EXPECT_FLOAT_EQ(steps.Volume(), 0.8f);
    manager.SetMusicOn(false);
    runtime.Step();
    EXPECT_FLOAT_EQ(music.Volume(), 0);
    EXPECT_FLOAT_EQ(steps.Volume(), 0.8f) << "the sound switch is apart";
    // Both switches change before the next frame, in opposite directions, so a mix-up between them
    // would show in both volumes.
    manager.SetSoundsOn(false);
    manager.SetMusicOn(true);
    runtime.Step();
    EXPECT_FLOAT_EQ(music.Volume(), 0.4f);
    EXPECT_FLOAT_EQ(steps.Volume(), 0);
}

TEST_F(AudioSettingsTest, AMissingNameStopsItsControllerWithAnErrorAndKeepsTheVolume) {
    AudioDataManager manager = MakeManager();
    Engine::LogCapture log;
    Engine::AudioSource& source = Source("Odd", false, "nothing", manager);
    // The volume is set by hand to 0.3, a value absent from the name table, so a controller that
    // wrote any table volume or zero would be caught.
    source.SetVolume(0.3f);
    runtime.Step();
    // The second frame would log a second error if the controller still looked its name up.
    runtime.Step();
    EXPECT_FLOAT_EQ(source.Volume(), 0.3f);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "nothing"), 1) << "once: the follow stopped";
}

TEST_F(AudioSettingsTest, JinglesPlayOnceAtTheirVolumeOnlyWithSoundOn) {
    AudioDataManager manager = MakeManager();
    manager.PlayWin();
    manager.PlayMinigameArrowChangeCondition();
    EXPECT_EQ(OneShots(), 2);
    manager.SetSoundsOn(false);
    // With sound off the call adds no object, so the count stays at the two jingles started before
    // the switch changed.
    manager.PlayCoin();
    EXPECT_EQ(OneShots(), 2);
    // The jingle clips last 0.5 s, so one second is enough for both objects to have gone.
    runtime.RunFor(1);
    EXPECT_EQ(OneShots(), 0) << "each goes once its clip has played";
}

TEST_F(AudioSettingsTest, ASoundPlaysOnceAtItsNamedVolumeOnlyWithSoundOnAndAKnownName) {
    AudioDataManager manager = MakeManager();
    auto clip =
        runtime.GetService<Engine::AudioClipRegistry>().Add({.name = "tap", .length = 0.1f});
    Engine::AudioSource* played = manager.PlaySound(clip, "steps");
    ASSERT_EQ(OneShots(), 1);
    // A null here would crash the next two checks, so the test stops instead.
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(played->Clip(), clip);
    EXPECT_FLOAT_EQ(played->Volume(), 0.8f);

    Engine::LogCapture log;
    EXPECT_EQ(manager.PlaySound(clip, "nothing"), nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "nothing"), 1);
    manager.SetSoundsOn(false);
    // The name is a known one this time, so the null result comes from the switch alone.
    EXPECT_EQ(manager.PlaySound(clip, "steps"), nullptr);
    EXPECT_EQ(OneShots(), 1);
}

TEST_F(AudioSettingsTest, TheJinglesAreTheirListsEntriesInOrder) {
    AudioDataManager manager = MakeManager();
    ASSERT_NE(manager.GetJingle(AudioDataManager::Coin), nullptr);
    EXPECT_EQ(manager.GetJingle(AudioDataManager::Coin)->AudioClip->name, "coin");
    EXPECT_EQ(manager.GetJingle(AudioDataManager::MinigameArrow)->AudioClip->name, "arrow");
    // A manager made without a definition has an empty jingle list, and asking it for an entry
    // gives null instead of reading past the end.
    EXPECT_EQ(AudioDataManager().GetJingle(AudioDataManager::Win), nullptr);
}

TEST_F(AudioSettingsTest, ASaverWithoutItsKeyShowsTheSwitchOnAfterADelayAndStoresIt) {
    Engine::GameObject& object = Engine::GameObject::Create("Switch");
    auto& button = object.AddComponent<SwitchButton>();
    object.AddComponent<SwitchSaver>(
        SwitchSaverDef{.saveKey = "vibrationIsOn", .switchButton = &button});
    // The button starts off, and adding the saver does not change it at once.
    EXPECT_FALSE(button.IsOn());
    runtime.RunFor(0.05f);
    EXPECT_FALSE(Preferences::HasKey("vibrationIsOn")) << "not before 100 ms";
    // Together with the 0.05 s before, 0.25 s have now passed, well beyond the 100 ms delay.
    runtime.RunFor(0.2f);
    EXPECT_TRUE(button.IsOn());
    EXPECT_EQ(Preferences::GetInt("vibrationIsOn", -1), 1);
}

TEST_F(AudioSettingsTest, APressFlipsTheSwitchShowsItAndSavesIt) {
    // The key exists before the saver is added, so the button's state comes from the stored 1 and
    // not from the default for a missing key.
    Preferences::SetInt("is_sound_on", 1);
    Engine::AnimatorControllerBuild build = Engine::AnimatorController::Build(
        {.name = "Switch",
         .parameters = {{.name = "IsOn", .type = Engine::AnimatorParameterType::Bool}},
         .layers = {{.name = "Base", .states = {{.name = "Off"}}}}});
    // Without a controller the animator could not be tested, so a failed build ends the test and
    // prints its reason.
    ASSERT_TRUE(build.controller) << build.error;
    auto controller = build.controller;
    Engine::GameObject& object = Engine::GameObject::Create("Switch");
    auto& animator =
        object.AddComponent<Engine::Animator>(Engine::AnimatorDef{.controller = controller});
    auto& button = object.AddComponent<SwitchButton>(SwitchButtonDef{.animator = &animator});
    object.AddComponent<SwitchSaver>(
        SwitchSaverDef{.saveKey = "is_sound_on", .switchButton = &button});
    runtime.RunFor(0.2f);
    // The press only proves a flip if the saver has already turned the button on, hence the wait
    // before it and the hard assertion.
    ASSERT_TRUE(button.IsOn());
    Engine::UI::PointerEventData press;
    button.OnPointerDown(press);
    EXPECT_FALSE(button.IsOn());
    EXPECT_FALSE(animator.GetBool("IsOn"));
    // The saver writes the new state within the press itself, as no frame is stepped between the
    // press and this check.
    EXPECT_EQ(Preferences::GetInt("is_sound_on", -1), 0);
}

}  // namespace
