// A hide round from the lobby that runs out of time, left through the screen: the leaderboard's
// close, "Time is over!" on the finish page, its skip. The loss by time reaches the launcher
// only then, once; no key and no pass are saved.

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scripted_gestures.h"
#include "engine/ui/text.h"
#include "game/characters/survivor/player_survivor.h"
#include "game/characters/survivor/survivor.h"
#include "game/game_data/game_data_storage.h"
#include "game/interface/finish/finish_page.h"
#include "game/interface/gameplay/gameplay_page.h"
#include "game/interface/gameplay/power/power_ups_screen.h"
#include "game/interface/gameplay/tutorial_screen.h"
#include "game/interface/lobby/lobby_page.h"
#include "game/interface/ui_system.h"
#include "game/level_flow/game_configurator.h"
#include "game/level_flow/hide_game_mode.h"
#include "game/level_flow/levels_manager.h"
#include "tests/content/game/game_test_util.h"

using namespace Shadehold;

namespace {

TEST(HideRoundTimeOutTest, TheTimeRunsOutAndTheSkipReportsTheLossByTimeOnce) {
    GameTest::Run run(5);
    Engine::ScriptedInput hand(run.runtime);
    Engine::ScriptedPointer& finger = hand.Finger(0);
    UserInterface::UISystem* ui = UserInterface::UISystem::Instance();
    auto* manager = LevelOrganization::LevelsManager::Instance();
    ASSERT_NE(ui, nullptr);
    int launcherLosses = 0;
    manager->OnLevelLose.Add([&] { ++launcherLosses; });

    // The lobby page's buttons are not built yet: its start request is raised here.
    ui->LobbyPage()->OnHideLevelStart.Invoke(
        run.game.asset->Assets().catalogue->FindLevel("level_02"));
    hand.Step();
    LevelOrganization::GameConfigurator* level = manager->CurrentLevel();
    ASSERT_NE(level, nullptr);
    auto* mode = dynamic_cast<GameModeLogic::HideGameMode*>(level->CurrentGameMode());
    ASSERT_NE(mode, nullptr);
    std::vector<bool> losses;
    mode->OnLose().Add([&](bool byTime) { losses.push_back(byTime); });
    UserInterface::Gameplay::GameplayPage* page = ui->GameplayPage();
    auto* offer = page->PowerUpsScreen();
    ASSERT_TRUE(
        GameTest::StepUntil(hand, 600, [&] { return !offer->GetGameObject().ActiveSelf(); }));
    auto* tutorial = page->TutorialScreen();
    if (tutorial->GetGameObject().ActiveSelf()) {
        ASSERT_TRUE(GameTest::TapTutorial(hand, finger, *tutorial));
    }
    ASSERT_TRUE(mode->PlayerSurvivor()->IsActive);
    // The hunter cannot catch an invisible player: only the time can end this round.
    mode->PlayerSurvivor()->Survivor()->InvisibilityModeEnabled = true;

    ASSERT_TRUE(GameTest::StepUntil(hand, 60 * 400, [&] { return !losses.empty(); }));
    EXPECT_EQ(losses, (std::vector<bool>{true}));
    EXPECT_EQ(launcherLosses, 0) << "the first time-out offers extra time: nothing is sent yet";
    ASSERT_TRUE(GameTest::CloseLeaderBoard(hand, finger, *ui));
    EXPECT_EQ(ui->FinishPage()->TitleText()->GetText(), "Time is over!");
    ASSERT_TRUE(GameTest::SkipFinishPage(hand, finger, *ui));
    EXPECT_EQ(launcherLosses, 1) << "leaving the page reports the loss once";
    EXPECT_EQ(manager->CurrentLevel(), nullptr);
    EXPECT_TRUE(ui->LobbyPage()->GetGameObject().ActiveSelf());
    EXPECT_FALSE(GameData::GameDataStorage::GetLevelData("level_02").IsSurvivorPassed);
    EXPECT_EQ(GameData::GameDataStorage::Keys(), 0);
    EXPECT_EQ(GameData::GameDataStorage::LevelsPassedCount(), 0);
}

}  // namespace
