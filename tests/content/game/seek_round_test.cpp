// A seek round on level_01 played from the lobby, headless and seeded, through the on-screen
// controls only: the hunter's power-up offer and the tutorial, the countdown during which the
// hunter may only look around, then the chase on the joystick after the nearest bot until the
// round ends; the leaderboard with the hunter's row, the finish page with the hiders revealed,
// and the skip that pays the kills and, after a win, saves the seek pass and its key. The same
// seed replays the same round.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/analytics/analytics.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/device/device_info.h"
#include "engine/input/scripted_input.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scripted_gestures.h"
#include "engine/ui/text.h"
#include "game/characters/hunter/hunter.h"
#include "game/characters/hunter/hunter_skin.h"
#include "game/characters/hunter/hunter_visual.h"
#include "game/characters/hunter/player_hunter.h"
#include "game/characters/survivor/survivor.h"
#include "game/characters/survivor/survivor_ai.h"
#include "game/game_data/game_config.h"
#include "game/game_data/game_data_storage.h"
#include "game/interface/finish/finish_page.h"
#include "game/interface/finish/level_results_panel.h"
#include "game/interface/gameplay/game_countdown.h"
#include "game/interface/gameplay/gameplay_page.h"
#include "game/interface/gameplay/power/power_up_card.h"
#include "game/interface/gameplay/power/power_up_panel.h"
#include "game/interface/gameplay/power/power_ups_screen.h"
#include "game/interface/gameplay/tasks/tasks_list.h"
#include "game/interface/gameplay/tasks/tasks_pointers_screen.h"
#include "game/interface/gameplay/tutorial_screen.h"
#include "game/interface/leader_board.h"
#include "game/interface/leader_board_item.h"
#include "game/interface/lobby/lobby_page.h"
#include "game/interface/swipe_controller.h"
#include "game/interface/ui_system.h"
#include "game/level_flow/chapter_so.h"
#include "game/level_flow/game_configurator.h"
#include "game/level_flow/gameplay_task.h"
#include "game/level_flow/levels_manager.h"
#include "game/level_flow/seek_game_mode.h"
#include "game/power_ups/power_ups_manager.h"
#include "tests/content/game/game_test_util.h"

using namespace Shadehold;
using Engine::Vector3;
using Engine::UI::RectTransform;
using GameTest::Flat;

namespace {

// PlayRound plays one whole round in a run of its own, checks each stage as it passes, and writes
// what a replay must reproduce into a SeekTrace. The test calls it twice with one seed and
// compares the two traces. The mode's win and lose callbacks write into the trace, and those same
// entries end the chase loop. The stages build on each other: the offer must close before the
// tutorial can be tapped, and the countdown must end before the hunter can walk. Steps that later
// ones rely on are therefore ASSERTs and the rest are EXPECTs.
constexpr const char* LevelId = "level_01";
// In frames, at 60 a second. Sampling starts with frame 0, so a chase of 90 frames leaves three
// places, from frames 0, 30 and 60.
constexpr int TraceEvery = 30;

// What the replay compares: the hunter's place twice a second, the kills and the end.
struct SeekTrace {
    std::vector<Vector3> places;
    // Counted in steps of the chase alone; the offer, tutorial and countdown before it are not
    // included.
    int64_t endFrame = 0;
    int kills = 0;
    // Wins are counted and losses listed, not kept as flags, so that an outcome reported twice
    // shows up.
    int wins = 0;
    std::vector<bool> losses;  // true: by time
};

class SeekRoundTest : public testing::Test {
protected:
    // Returns void because ASSERT macros require it, so the results leave through trace. A failed
    // ASSERT ends only this function, and the caller has to check for it.
    void PlayRound(uint64_t seed, SeekTrace& trace) {
        GameTest::Run run(seed);
        Engine::ScriptedInput hand(run.runtime);
        Engine::ScriptedPointer& finger = hand.Finger(0);
        UserInterface::UISystem* ui = UserInterface::UISystem::Instance();
        auto* manager = LevelOrganization::LevelsManager::Instance();
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(manager, nullptr);
        UserInterface::Gameplay::GameplayPage* page = ui->GameplayPage();
        // Stays 0 if no plan has the level's id, which the ASSERT below catches; the path guide of
        // the chase needs the real cell size.
        float cellSize = 0;
        for (const Content::LevelPlan& plan : run.game.asset->Assets().levels) {
            if (plan.id == LevelId) cellSize = plan.cellSize;
        }
        ASSERT_GT(cellSize, 0);

        // A fresh save: the carousel holds the first level; the finger taps Seek.
        ASSERT_EQ(ui->LobbyPage()->SelectedLevel(),
                  run.game.asset->Assets().catalogue->FindLevel(LevelId));
        ASSERT_TRUE(GameTest::StartFromLobby(hand, finger, *ui, true));
        LevelOrganization::GameConfigurator* level = manager->CurrentLevel();
        ASSERT_NE(level, nullptr);
        auto* mode = dynamic_cast<GameModeLogic::SeekGameMode*>(level->CurrentGameMode());
        ASSERT_NE(mode, nullptr);
        double endedAt = 0;  // real time
        // The win is stamped in real time because the delay before the leaderboard is later
        // measured on the same clock.
        mode->OnWin().Add([&trace, &endedAt] {
            ++trace.wins;
            endedAt = Engine::Time::RealTime();
        });
        mode->OnLose().Add([&trace](bool byTime) { trace.losses.push_back(byTime); });
        Characters::Hunter::PlayerHunter* player = mode->PlayerHunter();
        ASSERT_NE(player, nullptr);
        Characters::Hunter::Hunter& hunter = *player->Hunter();
        EXPECT_EQ(mode->Bots().size(), level->SurvivorSpawnPoints().size());
        EXPECT_EQ(mode->PlayerSurvivor(), nullptr);

        // The set-up: the chapter's skin with the camera at its point, tasks without outlines
        // and neither task list nor pointers.
        const LevelOrganization::ChapterSO* chapter = manager->CurrentChapterSO();
        ASSERT_NE(chapter, nullptr);
        std::vector<Characters::Hunter::HunterSkin*> skins =
            hunter.GetGameObject().GetComponentsInChildren<Characters::Hunter::HunterSkin>(true);
        // Guards the index in the next check. The chapter picks its skin by position among the
        // hunter's child skins, so their order matters.
        ASSERT_GT(skins.size(), size_t(chapter->MonsterSkinIndex()));
        EXPECT_EQ(hunter.Visual()->CurrentSkin(), skins[size_t(chapter->MonsterSkinIndex())]);
        EXPECT_EQ(level->PlayerCamera()->GetTransform().Parent(), hunter.Visual()->CameraPoint());
        EXPECT_TRUE(level->PlayerCamera()->Enabled());
        int activeTasks = 0;
        for (LevelTasks::GameplayTask* task : level->Tasks()) {
            activeTasks += task->Active ? 1 : 0;
            EXPECT_FALSE(task->OutlineShown()) << task->Name();
        }
        // The configured maximum is capped by what the level has: a maximum of 5 on a level with 3
        // tasks expects 3 active ones.
        EXPECT_EQ(activeTasks, std::min<int>(level->GameConfig()->MaxTasksOnLevel(),
                                             int(level->Tasks().size())));
        EXPECT_TRUE(page->TasksList()->Rows().empty());
        EXPECT_TRUE(page->TasksPointersScreen()->Pointers().empty());

        // The offer holds the hunter's power-ups; it closes itself or through its skip.
        UserInterface::Gameplay::Power::PowerUpsScreen* offer = page->PowerUpsScreen();
        ASSERT_TRUE(offer->GetGameObject().ActiveSelf());
        const std::vector<PowerUps::PowerUp*> hunterSide =
            PowerUps::PowerUpsManager::Instance()->HunterPowerUps();
        // Without this check an empty offer would pass the loop below unnoticed.
        EXPECT_FALSE(offer->Frames().empty());
        for (const auto& card : offer->Frames()) {
            EXPECT_NE(std::find(hunterSide.begin(), hunterSide.end(), card->PowerUp()),
                      hunterSide.end());
        }
        // Ends as soon as the offer is inactive, whether its own timer or the tap closed it. The
        // idle check keeps a new tap from being started while the last one is still playing.
        ASSERT_TRUE(GameTest::StepUntil(hand, 600, [&] {
            Engine::UI::Button* skip = offer->SkipButton();
            if (finger.Idle() && skip->GetGameObject().ActiveInHierarchy()) {
                EXPECT_TRUE(Engine::UI::TapButton(finger, *skip));
            }
            return !offer->GetGameObject().ActiveSelf();
        }));
        UserInterface::Gameplay::TutorialScreen* tutorial = page->TutorialScreen();
        ASSERT_TRUE(tutorial->GetGameObject().ActiveSelf());
        EXPECT_FALSE(player->CanRotate) << "held until the tutorial is closed";
        ASSERT_TRUE(GameTest::TapTutorial(hand, finger, *tutorial));
        ASSERT_TRUE(GameTest::StepUntil(hand, 600, [&] {
            return !tutorial->GetGameObject().ActiveSelf();
        })) << "the tutorial fades away";

        // The countdown: the bots scatter, the hunter may turn but not walk.
        const GameData::SeekGameModeConfig config = level->GameConfig()->SeekGameModeConfig();
        UserInterface::Gameplay::GameCountdown* countdown = page->Countdown();
        EXPECT_TRUE(countdown->IsPlaying());
        EXPECT_FALSE(page->TimerGO()->ActiveSelf());
        EXPECT_FALSE(player->IsActive);
        EXPECT_FALSE(page->PowerUpPanel()->IsInteractable());
        for (Characters::Survivor::SurvivorAI* bot : mode->Bots()) EXPECT_TRUE(bot->IsActive);
        // Both are taken before the gestures, as the baseline for the turn and for the standstill.
        const Vector3 spawn = hunter.GetTransform().Position();
        const Vector3 facing = hunter.GetTransform().Forward();
        ASSERT_TRUE(Engine::UI::Swipe(finger, *RectTransform::Of(*page->SwipeController()),
                                      {.by = {0.25f, 0}, .frames = 10}));
        hand.RunUntilIdle(20);
        // The dot product of two unit vectors is the cosine of the angle between them, so below
        // 0.99 means a turn of more than about 8 degrees.
        EXPECT_LT(glm::dot(facing, hunter.GetTransform().Forward()), 0.99f) << "looked around";
        // Half a second of full stick must leave the hunter within 0.01 of where he started, which
        // shows that the walk is blocked while the swipe still worked.
        ASSERT_TRUE(Engine::UI::PushJoystick(finger, *page->MoveJoystick(), {0, 1}, 1));
        hand.RunFrames(30);
        finger.Release();
        hand.RunUntilIdle(5);
        EXPECT_LT(glm::length(Flat(hunter.GetTransform().Position() - spawn)), 0.01f)
            << "held in place";
        // The limit is the whole hiding time in frames, for example 10 seconds at 1/60 gives about
        // 600. Part of the countdown has already passed during the gestures, so the release must
        // fall within it.
        ASSERT_TRUE(GameTest::StepUntil(hand, int(config.TimeToHide / Engine::Time::DeltaTime()),
                                        [&] { return player->IsActive; }))
            << "released when the hiding ends";
        EXPECT_TRUE(page->TimerGO()->ActiveSelf());
        EXPECT_TRUE(page->PowerUpPanel()->IsInteractable()) << "the power-ups serve the hunt";

        // The chase: the joystick points along the mesh to the nearest living bot.
        const auto& mesh = run.runtime.GetService<Engine::NavMesh>();
        // Rounded, because 1 divided by a float step may come out just under 60 and a plain cast
        // would then give 59.
        const int perSecond = int(std::lround(1 / Engine::Time::DeltaTime()));
        // A minute more than the play time, so the round's own time-out must come first. With 120
        // seconds of play the loop stops after 10800 frames at the latest, and the check for a
        // single outcome then fails instead of the test hanging.
        const int longest = int(config.TotalPlayTime + 60) * perSecond;
        std::optional<GameTest::MeshGuide> guide;
        Characters::Survivor::Survivor* target = nullptr;
        // Remembers the last survivor seen alive with the key and is not cleared, as it is needed
        // after the final kill, when no living survivor is left to ask.
        Characters::Survivor::Survivor* keyHolder = nullptr;
        int frames = 0;
        // The callbacks fire inside hand.Step, so the loop notices the end right after the step
        // that caused it, and frames then equals the number of steps taken.
        for (; frames < longest && trace.wins == 0 && trace.losses.empty(); ++frames) {
            const Vector3 at = hunter.GetTransform().Position();
            Characters::Survivor::Survivor* nearest = nullptr;
            for (Characters::Survivor::Survivor* survivor : mode->Survivors()) {
                if (survivor->IsDead) continue;
                if (survivor->HasKey()) keyHolder = survivor;
                // Plain straight-line distance, not path length. On a tie the earlier survivor in
                // the list stays, which keeps the choice the same in a replay.
                if (!nearest || glm::length(survivor->GetTransform().Position() - at) <
                                    glm::length(nearest->GetTransform().Position() - at)) {
                    nearest = survivor;
                }
            }
            ASSERT_NE(nearest, nullptr) << "the last kill ends the round";
            // A guide belongs to one pursuit, so a change of target starts a new one from the
            // hunter's present place. While the target stays the same, the guide is kept and is
            // only given the bot's new position each frame.
            if (nearest != target) {
                target = nearest;
                guide.emplace(mesh, cellSize, at, 10);
            }
            const std::optional<Vector3> corner =
                guide->Next(at, target->GetTransform().Position());
            ASSERT_TRUE(corner) << "no path from " << at.x << ", " << at.z;
            // The direction is worked out against the hunter's own transform, which changes as he
            // moves and turns, so the stick is set again before each step.
            ASSERT_TRUE(GameTest::PushJoystickTowards(finger, *page->MoveJoystick(),
                                                      hunter.GetTransform(), *corner));
            hand.Step();
            if (frames % TraceEvery == 0) trace.places.push_back(hunter.GetTransform().Position());
        }
        // The finger still holds the joystick from the last push and must be lifted before it can
        // tap the leaderboard.
        finger.Release();
        hand.RunUntilIdle(5);
        trace.endFrame = frames;
        trace.kills = mode->Kills();
        // The sum rules out a round with no outcome, one reported twice, and one both won and
        // lost.
        ASSERT_EQ(trace.wins + int(trace.losses.size()), 1) << "the round ended once";
        EXPECT_TRUE(mode->IsPaused());
        EXPECT_EQ(hunter.Kills, trace.kills);
        const bool won = trace.wins == 1;
        // The kills alone decide the outcome, also when time runs out: with 3 kills needed and 5
        // bots, a time-out after 3 kills is a win and after 2 a loss.
        EXPECT_EQ(won, trace.kills >= config.KillsToWin);
        // Killing all the bots ends the round early, with a victory view before the results.
        // Otherwise the clock ended it, so there is either a win without losses or exactly one
        // loss by time.
        if (trace.kills == int(mode->Bots().size())) {
            // The last kill: the key went to the last survivor and came over to the hunter.
            ASSERT_NE(keyHolder, nullptr);
            EXPECT_NE(hunter.Visual()->Key(), nullptr) << "the hunter took the key";
            EXPECT_FALSE(player->CanRotate) << "the victory view";
            UserInterface::LeaderBoard* board = page->LeaderBoard();
            EXPECT_FALSE(board->GetGameObject().ActiveSelf());
            // The wait allows ten seconds so that a late board fails on the measured delay below,
            // which tolerates two frames, and not on a missing board.
            ASSERT_TRUE(GameTest::StepUntil(hand, 10 * perSecond,
                                            [&] { return board->GetGameObject().ActiveSelf(); }));
            EXPECT_NEAR(Engine::Time::RealTime() - endedAt,
                        GameModeLogic::SeekGameMode::ResultsDelay, 2 * Engine::Time::DeltaTime())
                << "the results three seconds of real time after the last kill";
        } else {
            EXPECT_EQ(trace.losses, won ? std::vector<bool>{} : std::vector<bool>{true});
        }

        // The leaderboard: a row per bot and the hunter's, with a skull per kill.
        ASSERT_TRUE(GameTest::CloseLeaderBoard(hand, finger, *ui));
        const auto& rows = page->LeaderBoard()->Items();
        EXPECT_EQ(rows.size(), mode->Bots().size() + 1);
        int hunterRows = 0;
        for (const auto& row : rows) {
            // The hunter's row is found by name. The count checked after the loop makes sure that
            // the skulls were compared at all and that no bot shares his name.
            if (row->NameText()->GetText() != hunter.CharacterName()) continue;
            ++hunterRows;
            EXPECT_EQ(int(row->Skulls().size()), trace.kills);
        }
        EXPECT_EQ(hunterRows, 1);

        // The finish page: the title of the outcome and the hiders revealed.
        UserInterface::Finish::FinishPage* finish = ui->FinishPage();
        EXPECT_EQ(finish->TitleText()->GetText(),
                  won ? UserInterface::Finish::FinishPage::WinTitle
                      : UserInterface::Finish::FinishPage::TimeIsOverTitle);
        // Kills are paid at the rate set for tasks: 4 kills at 5 coins make 20.
        EXPECT_EQ(finish->ResultsPanel()->RewardCoins(),
                  trace.kills * level->GameConfig()->CoinsPerTask());
        hand.RunFrames(perSecond * 2);  // the rows tick meanwhile

        // The skip pays the kills; a win saves the seek pass and its key.
        const int coinsBefore = GameData::GameDataStorage::Coins();
        // Worked out before the skip, since it reads through level, which the skip destroys. The
        // mode and the hunter must not be used after that point either.
        const int paid = trace.kills * level->GameConfig()->CoinsPerTask();
        // A Ref turns empty when its object is destroyed, so it can still be asked after the skip,
        // where a plain pointer would dangle.
        Engine::Ref<Engine::GameObject> root(&level->GetGameObject());
        ASSERT_TRUE(GameTest::SkipFinishPage(hand, finger, *ui));
        EXPECT_FALSE(root) << "the level's root is gone";
        EXPECT_TRUE(ui->LobbyPage()->GetGameObject().ActiveSelf());
        EXPECT_EQ(GameData::GameDataStorage::Coins() - coinsBefore, paid);
        const GameData::LevelData saved = GameData::GameDataStorage::GetLevelData(LevelId);
        EXPECT_EQ(saved.IsHunterPassed, won);
        EXPECT_FALSE(saved.IsSurvivorPassed);
        // The save was fresh, so the total equals what this round gave: one key for a win and none
        // for a loss.
        EXPECT_EQ(GameData::GameDataStorage::Keys(), won ? 1 : 0);

        // The level's analytics: its start, its outcome, then the run's frame rate.
        std::vector<std::string> sent;
        for (const Engine::AnalyticsEvent& event :
             run.runtime.GetService<Engine::AnalyticsService>().Recording()->Events()) {
            // Only events whose name starts with Level are kept. Each becomes one line of its name
            // followed by name=value pairs, so order and content can be compared as text.
            if (!event.name.starts_with("Level")) continue;
            std::string line = event.name;
            for (const Engine::AnalyticsParameter& p : event.parameters)
                line += " " + p.name + "=" + std::get<std::string>(p.value);
            sent.push_back(line);
        }
        // An ASSERT, because the checks below index the three lines.
        ASSERT_EQ(sent.size(), 3u);
        EXPECT_EQ(sent[0],
                  "LevelProgression ProgressionType=Start level_id=level_01 GameMode=Seek");
        EXPECT_EQ(sent[1], std::string("LevelProgression ProgressionType=") +
                               (won ? "Win" : "Lose") + " level_id=level_01 GameMode=Seek");
        EXPECT_EQ(sent[2], "LevelAverageFPS level_id=level_01 AverageFPS=60 DeviceModel=" +
                               Engine::Device::Model())
            << "a headless run steps 60 frames a second";
    }
};

TEST_F(SeekRoundTest, AScriptedFingerHuntsTheBotsToTheEndAndTheSameSeedReplaysIt) {
    SeekTrace first;
    PlayRound(8, first);
    // A failed ASSERT inside PlayRound only returns from it, so without this line the test would
    // go on to replay and compare a trace cut short.
    if (HasFatalFailure()) return;
    // Two empty traces would compare equal and prove nothing.
    ASSERT_FALSE(first.places.empty());
    SeekTrace second;
    PlayRound(8, second);
    EXPECT_EQ(second.endFrame, first.endFrame);
    EXPECT_EQ(second.kills, first.kills);
    EXPECT_EQ(second.wins, first.wins);
    EXPECT_EQ(second.losses, first.losses);
    // The positions are compared exactly, with no tolerance, so a single step that differs between
    // the runs and shifts the hunter at a sampled frame fails here.
    EXPECT_EQ(second.places, first.places) << "the same seed plays the same round";
}

}  // namespace
