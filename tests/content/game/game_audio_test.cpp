// The run's sound as a player hears it: the dark music in the lobby, a level's chapter music
// and room, the music silenced by the music switch within a frame, the click of the lobby's buttons
// (not with the sound switch off), and the finish page's jingle for its outcome.

#include "content/game/game_audio.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "content/audio/sound_synth.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/runtime.h"
#include "game/interface/finish/finish_page.h"
#include "game/interface/lobby/lobby_page.h"
#include "game/interface/ui_system.h"
#include "game/level_flow/game_configurator.h"
#include "game/level_flow/gameplay_task.h"
#include "game/level_flow/levels_manager.h"
#include "game/level_flow/props/coin.h"
#include "game/level_flow/props/elevator.h"
#include "game/power_ups/power_up.h"
#include "game/power_ups/power_ups_manager.h"
#include "game/services/audio_soundscape.h"
#include "tests/content/game/game_test_util.h"

using namespace Shadehold;
using Brightkit::AudioDataManager;
using LevelOrganization::FinishType;

namespace {

// The tests drive a seeded game with a scripted finger or by direct calls, then look for clips by
// name among the voices audible in the last frame. Nothing new is heard until a frame is stepped,
// so each check follows a step, made by the test or inside HeardWithin. The lobby button and
// finish jingle fixtures extend this one with parameters and share its run, finger and lookups.
// The scripted input is bound to the run's runtime, so the run must stay declared before it.
class GameAudioTest : public testing::Test {
protected:
    // The first audible voice of that clip in the last frame; null when none was.
    const Engine::AudibleVoice* Heard(const std::string& clip) {
        // Voices without a clip are skipped before the name is read. The result points into what
        // Audible() hands out, so the tests read it before they step again.
        for (const Engine::AudibleVoice& voice :
             _run.runtime.GetService<Engine::AudioSystem>().Audible()) {
            if (voice.clip && voice.clip->name == clip) return &voice;
        }
        return nullptr;
    }
    // Whether the clip was heard in any of the next `frames` frames.
    bool HeardWithin(int frames, const std::string& clip) {
        // Steps before it looks, so the current frame does not count. It stops at the first frame
        // that has the clip, while a false answer means all the frames were run.
        for (int frame = 0; frame < frames; ++frame) {
            _hand.Step();
            if (Heard(clip)) return true;
        }
        return false;
    }
    AudioDataManager& Audio() { return Content::GameAudio::Instance()->Manager(); }
    UserInterface::UISystem& Ui() { return *UserInterface::UISystem::Instance(); }

    GameTest::Run _run{11};
    Engine::ScriptedInput _hand{_run.runtime};
};

TEST_F(GameAudioTest, TheMusicPlaysInTheLobbyAndInALevelAndTheSwitchSilencesItWithinAFrame) {
    ASSERT_NE(Content::GameAudio::Instance(), nullptr);
    _hand.Step();
    const Engine::AudibleVoice* music = Heard("lobby_music");
    ASSERT_NE(music, nullptr) << "the lobby has its music";
    EXPECT_FLOAT_EQ(music->gain, *Audio().GetAudioVolumeByName(Content::MusicVolumeName));
    EXPECT_EQ(music->source->Group(), Engine::AudioGroup::Music);
    // A blend of 0 is flat sound, the same wherever the listener stands; the coin further down is
    // checked for 1, sound with a place.
    EXPECT_EQ(music->spatialBlend, 0);

    EXPECT_EQ(Heard("ambience_house"), nullptr) << "the lobby has no room of a chapter";

    // The last argument picks Hide rather than Seek. The power-up offer is not passed here, so the
    // chapter's music and room are expected before the round itself starts.
    ASSERT_TRUE(GameTest::StartFromLobby(_hand, _hand.Finger(0), Ui(), false));
    _hand.RunFrames(30);
    // The first chapter's level: its own music on the music source, its room under it.
    EXPECT_EQ(Heard("lobby_music"), nullptr);
    const Engine::AudibleVoice* chapterMusic = Heard("music_house");
    ASSERT_NE(chapterMusic, nullptr) << "a level plays its chapter's music";
    EXPECT_EQ(chapterMusic->source->Group(), Engine::AudioGroup::Music);
    const Engine::AudibleVoice* room = Heard("ambience_house");
    ASSERT_NE(room, nullptr) << "a level plays its chapter's room";
    EXPECT_FLOAT_EQ(room->gain, *Audio().GetAudioSoundVolumeByName(AmbienceVolumeName));

    Audio().SetMusicOn(false);
    _hand.Step();  // the frame the switch went off in ends with the volume at 0
    _hand.Step();
    EXPECT_EQ(Heard("music_house"), nullptr);
    // Thirty more frames show that the music stays away and has not just missed one frame.
    EXPECT_FALSE(HeardWithin(30, "music_house"));

    Audio().SetMusicOn(true);
    EXPECT_TRUE(HeardWithin(2, "music_house"));
}

TEST_F(GameAudioTest, PlayIsHeardTaskKeyPowerUpCoinAndDoorsEachWithItsOwnSound) {
    ASSERT_TRUE(GameTest::StartFromLobby(_hand, _hand.Finger(0), Ui(), false));
    // Unlike the music test, this one needs the round under way, so the offer and the tutorial are
    // passed first.
    ASSERT_TRUE(GameTest::PassOfferAndTutorial(_hand, _hand.Finger(0), *Ui().GameplayPage()));
    LevelOrganization::GameConfigurator& level =
        *LevelOrganization::LevelsManager::Instance()->CurrentLevel();
    EXPECT_EQ(Heard("task_working"), nullptr);

    // Working on a task: its loop at the task, while the work goes on.
    LevelTasks::GameplayTask* task = nullptr;
    // Keeps the first active task: once one is found, the condition fails for the rest. With tasks
    // inactive, active, active, the second is kept.
    for (LevelTasks::GameplayTask* t : level.Tasks()) task = t->Active && !task ? t : task;
    ASSERT_NE(task, nullptr);
    // A sliver of work, enough to count as working; the full duration is added further down to
    // complete the task.
    task->AddCompletionTime(0.01f);
    _hand.Step();
    const Engine::AudibleVoice* working = Heard("task_working");
    ASSERT_NE(working, nullptr);
    EXPECT_LT(glm::length(working->position - task->GetTransform().Position()), 0.01f);
    // No work is added in these frames, so the loop has to end by itself.
    _hand.RunFrames(2);
    EXPECT_EQ(Heard("task_working"), nullptr) << "the loop stops with the work";
    // Completed: the stinger.
    task->AddCompletionTime(task->CompleteDuration());
    EXPECT_TRUE(HeardWithin(2, "task_done"));

    // The key comes with one of the last tasks, and sounds when it is handed out.
    bool keyHeard = false;
    for (LevelTasks::GameplayTask* t : level.Tasks()) {
        // Skips the task completed above as well as those not in play this round.
        if (!t->Active || t->Completed) continue;
        t->AddCompletionTime(t->CompleteDuration());
        // HeardWithin stands on the left so that it runs for each task, even once the key was
        // heard. The other way round, || would skip it and the later tasks would get no frames.
        keyHeard = HeardWithin(3, "key_handed_out") || keyHeard;
    }
    EXPECT_TRUE(level.KeyHandedOut());
    EXPECT_TRUE(keyHeard);

    // Each power-up its own figure.
    auto* powerUps = PowerUps::PowerUpsManager::Instance();
    ASSERT_FALSE(powerUps->SurvivorPowerUps().empty());
    PowerUps::PowerUp& powerUp = *powerUps->SurvivorPowerUps().front();
    powerUps->ActivatePowerUp(powerUp);
    // The clip's name is built from the power-up's ID, so whichever one comes first is checked
    // against its own sound.
    EXPECT_TRUE(HeardWithin(2, "powerup_" + powerUp.ID()));

    // A coin where it lay, the elevator's doors where they are.
    auto coins = level.GetGameObject().GetComponentsInChildren<Props::Coin>();
    ASSERT_FALSE(coins.empty());
    // The pickup event is raised directly, so nobody has to walk to the coin.
    coins.front()->OnPickup().Invoke();
    _hand.Step();
    const Engine::AudibleVoice* coin = Heard("coin_pickup");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->spatialBlend, 1);
    EXPECT_LT(glm::length(coin->position - coins.front()->GetTransform().Position()), 0.01f);
    auto elevators = level.GetGameObject().GetComponentsInChildren<Props::Elevator>();
    ASSERT_EQ(elevators.size(), 1u);
    elevators.front()->OpenDoors();
    EXPECT_TRUE(HeardWithin(2, "elevator_doors_open"));

    // Off with the sound switch.
    Audio().SetSoundsOn(false);
    elevators.front()->CloseDoors();
    _hand.RunFrames(90);
    EXPECT_FALSE(HeardWithin(2, "elevator_doors_close"));
}

TEST_F(GameAudioTest, EveryClipSoundsAsWhatItIsFor) {
    using Content::SoundFamily;
    const Content::GameAudio& audio = *Content::GameAudio::Instance();
    // Takes the audio source this search finds first as the music's, so the checks below depend on
    // the order of the sources under the game's audio object.
    auto* music = audio.GetGameObject().GetComponentInChildren<Engine::AudioSource>();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->Clip(), nullptr);
    ASSERT_NE(audio.ClickClip(), nullptr);
    EXPECT_EQ(Content::SoundFamilyOf(music->Clip()->name), SoundFamily::Music);
    EXPECT_TRUE(music->Loop());
    EXPECT_EQ(Content::SoundFamilyOf(audio.ClickClip()->name), SoundFamily::Click);
    const std::pair<AudioDataManager::Jingle, SoundFamily> jingles[]{
        {AudioDataManager::Win, SoundFamily::WinJingle},
        {AudioDataManager::Lose, SoundFamily::LoseJingle},
        {AudioDataManager::Coin, SoundFamily::Coin},
        {AudioDataManager::MinigameArrow, SoundFamily::ArrowTick}};
    // Ties each jingle slot to the kind of sound its clip's name belongs to, so two swapped clips
    // would fail here. A missing jingle is reported by its number.
    for (const auto& [jingle, family] : jingles) {
        const Brightkit::AudioData* data = audio.Manager().GetJingle(jingle);
        ASSERT_NE(data, nullptr) << int(jingle);
        EXPECT_EQ(Content::SoundFamilyOf(data->AudioClip->name), family) << data->AudioClip->name;
    }
}

struct ButtonCase {
    const char* name;
    // A function rather than a button, because the cases are built before a test has started a run
    // and the lobby page does not exist yet.
    std::function<Engine::UI::Button*(UserInterface::Lobby::LobbyPage&)> button;
};

// The parameter comes through WithParamInterface because the base fixture is already a
// testing::Test; TestWithParam would bring in a second one.
class LobbyButtonClickTest : public GameAudioTest, public testing::WithParamInterface<ButtonCase> {
protected:
    // Taps the button and tells whether the click sounded; the tap must have clicked.
    bool TapClicks() {
        Engine::UI::Button* button = GetParam().button(*Ui().LobbyPage());
        EXPECT_NE(button, nullptr);
        // An ASSERT cannot be used in a function that returns bool, so the null button is reported
        // above and left here by hand.
        if (!button) return false;
        int clicks = 0;
        const Engine::ListenerToken counter = button->OnClick.Add([&clicks] { ++clicks; });
        EXPECT_TRUE(Engine::UI::TapButton(_hand.Finger(0), *button));
        // The tap is only begun above; its press and release play out in the frames stepped here.
        const bool heard = HeardWithin(10, "ui_click");
        // The listener holds a reference to the local count, so it is removed before the count
        // goes out of scope.
        button->OnClick.Remove(counter);
        EXPECT_EQ(clicks, 1);
        return heard;
    }
};

TEST_P(LobbyButtonClickTest, ATapClicks) {
    EXPECT_TRUE(TapClicks());
}

// TapClicks still expects exactly one click, so the silence cannot come from a tap that missed.
TEST_P(LobbyButtonClickTest, ATapIsSilentWithTheSoundSwitchOff) {
    Audio().SetSoundsOn(false);
    EXPECT_FALSE(TapClicks());
}

INSTANTIATE_TEST_SUITE_P(
    Lobby, LobbyButtonClickTest,
    testing::Values(ButtonCase{"NextChapter", [](auto& page) { return page.NextChapterButton(); }},
                    ButtonCase{"Hide", [](auto& page) { return page.HideButton(); }}),
    [](const auto& info) { return std::string(info.param.name); });

struct OutcomeCase {
    const char* name;
    FinishType type;
    AudioDataManager::Jingle jingle;
};

class FinishJingleTest : public GameAudioTest, public testing::WithParamInterface<OutcomeCase> {};

TEST_P(FinishJingleTest, TheFinishPagePlaysTheJingleOfItsOutcomeOnceWhenItShows) {
    const Brightkit::AudioData* played = Audio().GetJingle(GetParam().jingle);
    ASSERT_NE(played, nullptr);
    // The jingle that must stay silent: Lose for a win, and Win for both a loss and time over,
    // which share the Lose jingle.
    const AudioDataManager::Jingle other =
        GetParam().jingle == AudioDataManager::Win ? AudioDataManager::Lose : AudioDataManager::Win;
    EXPECT_FALSE(HeardWithin(5, played->AudioClip->name)) << "not before the page shows";

    // Both calls come before the step, so the frame that is checked already knows the outcome.
    Ui().ShowFinishPage();
    Ui().FinishPage()->SetFinishType(GetParam().type);
    _hand.Step();
    const Engine::AudibleVoice* jingle = Heard(played->AudioClip->name);
    ASSERT_NE(jingle, nullptr);
    EXPECT_FLOAT_EQ(jingle->gain, played->Volume);
    EXPECT_EQ(Heard(Audio().GetJingle(other)->AudioClip->name), nullptr);
    // Runs past the jingle's end at 60 frames a second: a clip of 1.5 seconds gives 90 + 10 = 100
    // frames. The ten spare frames cover the fraction the cast drops, so anything heard afterwards
    // would be a second playing.
    _hand.RunFrames(int(played->AudioClip->length * 60) + 10);
    EXPECT_FALSE(HeardWithin(30, played->AudioClip->name)) << "once per showing";
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, FinishJingleTest,
    testing::Values(OutcomeCase{"Win", FinishType::Win, AudioDataManager::Win},
                    OutcomeCase{"Lose", FinishType::Lose, AudioDataManager::Lose},
                    OutcomeCase{"TimeIsOver", FinishType::TimeIsOver, AudioDataManager::Lose}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
