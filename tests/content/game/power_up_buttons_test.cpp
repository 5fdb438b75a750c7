// Every power-up of a side fired from its in-game button by a scripted finger, and none still
// on once the level run has ended and the finish page was left, in both modes.

#include <gtest/gtest.h>

#include <set>

#include "game/game_data/game_data_storage.h"
#include "game/interface/gameplay/power/power_up_button.h"
#include "game/interface/gameplay/power/power_up_panel.h"
#include "game/level_flow/game_configurator.h"
#include "game/level_flow/game_mode.h"
#include "game/level_flow/levels_manager.h"
#include "game/power_ups/power_up.h"
#include "game/power_ups/power_up_assets.h"
#include "game/power_ups/power_ups_manager.h"
#include "game_test_util.h"

using namespace Shadehold;

namespace {

// False plays the hiding side with the survivors' power-ups, true the seeking side with the
// hunters'.
class PowerUpButtons : public testing::TestWithParam<bool> {};  // seek mode?

// Goes through a whole run: stock up, start from the lobby, press each button, let the round end
// and leave its closing pages. The order matters, since the final checks mean something just when
// power-ups were on before.
TEST_P(PowerUpButtons, FireEveryPowerUpOfTheSideAndNoneOutlivesTheRun) {
    const bool seek = GetParam();
    GameTest::Run run(9);
    Engine::ScriptedInput hand(run.runtime);
    Engine::ScriptedPointer& finger = hand.Finger(0);
    UserInterface::UISystem& ui = *UserInterface::UISystem::Instance();
    PowerUps::PowerUpsManager& manager = *PowerUps::PowerUpsManager::Instance();
    const std::vector<PowerUps::PowerUp*> side =
        seek ? manager.HunterPowerUps() : manager.SurvivorPowerUps();
    // An empty side would let the loops below pass without testing anything.
    ASSERT_FALSE(side.empty());
    // The stock is written before the level starts, two of each power-up.
    for (PowerUps::PowerUp* powerUp : side)
        GameData::GameDataStorage::SetPowerUpCount(powerUp->ID(), 2);

    ASSERT_TRUE(GameTest::StartFromLobby(hand, finger, ui, seek));
    ASSERT_TRUE(GameTest::PassOfferAndTutorial(hand, finger, *ui.GameplayPage()));
    LevelOrganization::GameConfigurator* level =
        LevelOrganization::LevelsManager::Instance()->CurrentLevel();
    ASSERT_NE(level, nullptr);
    // Either result ends the wait further down. The handlers hold a reference to this flag, and
    // the bool that OnLose passes is ignored.
    bool ended = false;
    level->CurrentGameMode()->OnWin().Add([&] { ended = true; });
    level->CurrentGameMode()->OnLose().Add([&](bool) { ended = true; });

    // Seek mode holds the buttons through the hiding countdown.
    const auto& items = ui.GameplayPage()->PowerUpPanel()->Items();
    // Waits up to 60 * 15 = 900 frames for the buttons to accept a press. One that is not yet
    // interactable keeps the wait going; an empty list would end it at once, but the comparison of
    // fired with the side would then fail.
    ASSERT_TRUE(GameTest::StepUntil(hand, 60 * 15, [&] {
        for (const auto& item : items)
            if (!item->Button()->Interactable()) return false;
        return true;
    }));
    std::set<PowerUps::PowerUp*> fired;
    for (const auto& item : items) {
        UserInterface::Gameplay::Power::PowerUpButton* button = item.Get();
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(Engine::UI::TapButton(finger, *button->Button())) << button->PowerUp()->ID();
        hand.RunUntilIdle(5);
        // A press may switch the power-up on at once or just arm it, and both count as fired.
        EXPECT_TRUE(button->PowerUp()->Active || button->PowerUp()->IsArmedByActivation())
            << button->PowerUp()->ID() << " is on";
        fired.insert(button->PowerUp());
    }
    // Compared as sets, so the order of the buttons does not matter, while a missing button or one
    // from the other side fails.
    EXPECT_EQ(fired, std::set<PowerUps::PowerUp*>(side.begin(), side.end()))
        << "every power-up of the side has its button";
    // Shows that the manager had something to clear, without which the empty list at the end would
    // prove nothing.
    EXPECT_FALSE(manager.ActivePowerUps().empty());

    // The round runs out (or ends earlier); the leaderboard and the finish page are left.
    ASSERT_TRUE(GameTest::StepUntil(hand, 60 * 200, [&] { return ended; }));
    ASSERT_TRUE(GameTest::CloseLeaderBoard(hand, finger, ui));
    ASSERT_TRUE(GameTest::SkipFinishPage(hand, finger, ui));
    // Leaving the finish page has also released the level.
    EXPECT_EQ(LevelOrganization::LevelsManager::Instance()->CurrentLevel(), nullptr);
    EXPECT_TRUE(manager.ActivePowerUps().empty());
    // The manager's list and each power-up's own flag are separate records, so both are checked.
    for (PowerUps::PowerUp* powerUp : side) EXPECT_FALSE(powerUp->Active) << powerUp->ID();
}

INSTANTIATE_TEST_SUITE_P(Modes, PowerUpButtons, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             // Gives the test names the endings Hide and Seek.
                             return info.param ? "Seek" : "Hide";
                         });

}  // namespace
