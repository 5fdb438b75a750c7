// A hide round from the lobby with ads begun (two levels passed) that runs out of time: the
// leaderboard and the finish page show the banner, the finish page an interstitial, and the
// finger buys the extra time with a rewarded ad watched to its end; the round goes on.

#include <gtest/gtest.h>

#include "content/game/ad_pages_builder.h"
#include "engine/ads/simulated_ad_network.h"
#include "engine/analytics/analytics.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scripted_gestures.h"
#include "engine/ui/text.h"
#include "game/characters/survivor/player_survivor.h"
#include "game/characters/survivor/survivor.h"
#include "game/game_data/game_data_storage.h"
#include "game/interface/finish/finish_page.h"
#include "game/interface/finish/reward_ad_button.h"
#include "game/interface/gameplay/gameplay_page.h"
#include "game/interface/gameplay/power/power_ups_screen.h"
#include "game/interface/gameplay/tutorial_screen.h"
#include "game/level_flow/game_configurator.h"
#include "game/level_flow/hide_game_mode.h"
#include "game/level_flow/levels_manager.h"
#include "tests/content/game/game_test_util.h"

using namespace Shadehold;

namespace {

// Drives one seeded run frame by frame with a scripted finger and checks what the ad pages, the
// finish page, the game mode and the recorded analytics events show at each stage. The stages
// depend on each other: the loss opens the leaderboard, closing that leads to the finish page, and
// the rewarded ad is started from there. Most stages are awaited with a frame limit, so a stage
// that never comes fails the test instead of hanging it. The helper here counts recorded events by
// exact name, so the ad totals cover the whole run.
int CountEvents(Engine::Runtime& runtime, const std::string& name) {
    int count = 0;
    for (const auto& event : runtime.GetService<Engine::AnalyticsService>().Recording()->Events()) {
        count += event.name == name ? 1 : 0;
    }
    return count;
}

TEST(AdRoundTest, TheExtraTimeIsBoughtWithARewardedAdAndTheRoundGoesOn) {
    GameTest::Run run(5);
    // The simulated network is set before the level starts, so the loads the test waits for use a
    // full fill rate and a half-second latency. The call must return an empty result for the test
    // to go on.
    ASSERT_TRUE(run.runtime.GetService<Engine::AdsService>()
                    .OverrideSimulation({.fillRate = 1, .latencySeconds = 0.5})
                    .empty());
    // Set before the level is started, because the offer's price on the finish page is checked
    // against these two passed levels.
    GameData::GameDataStorage::SetLevelsPassedCount(2);
    Engine::ScriptedInput hand(run.runtime);
    Engine::ScriptedPointer& finger = hand.Finger(0);
    UserInterface::UISystem* ui = UserInterface::UISystem::Instance();
    auto* manager = LevelOrganization::LevelsManager::Instance();
    auto* pages = Engine::FindObjectOfType<Content::AdPages>(true);
    ASSERT_NE(pages, nullptr);
    // Both lambdas ask the page objects anew on each call, so they can serve as conditions while
    // frames are stepped.
    auto pageShown = [&] { return pages->FullScreenPage()->ActiveInHierarchy(); };
    auto bannerShown = [&] { return pages->Banner()->GetGameObject().ActiveInHierarchy(); };

    // The lobby's event is raised directly, which lets the test pick level_02 whatever the
    // carousel holds. The step after it comes before the current level is read.
    ui->LobbyPage()->OnHideLevelStart.Invoke(
        run.game.asset->Assets().catalogue->FindLevel("level_02"));
    hand.Step();
    LevelOrganization::GameConfigurator* level = manager->CurrentLevel();
    ASSERT_NE(level, nullptr);
    auto* mode = dynamic_cast<GameModeLogic::HideGameMode*>(level->CurrentGameMode());
    ASSERT_NE(mode, nullptr);
    int losses = 0;
    // The listener ignores whether the loss was by time and just counts, so the same counter can
    // show at the end that no second loss followed.
    mode->OnLose().Add([&](bool) { ++losses; });
    UserInterface::Gameplay::GameplayPage* page = ui->GameplayPage();
    // No rewarded ad is loaded yet this early: the offer closes itself.
    auto* offer = page->PowerUpsScreen();
    ASSERT_TRUE(
        GameTest::StepUntil(hand, 600, [&] { return !offer->GetGameObject().ActiveSelf(); }));
    auto* tutorial = page->TutorialScreen();
    // The tutorial is tapped away if it is up and passed over if it is not, so the test holds for
    // both states of the save.
    if (tutorial->GetGameObject().ActiveSelf()) {
        ASSERT_TRUE(GameTest::TapTutorial(hand, finger, *tutorial));
    }
    // The standing player would otherwise risk being caught, and a caught player gets another
    // title and no extra time offer.
    mode->PlayerSurvivor()->Survivor()->InvisibilityModeEnabled = true;

    // At 60 frames a second the limit is 24000 frames, or 400 seconds of play, and the wait ends
    // at the first loss.
    ASSERT_TRUE(GameTest::StepUntil(hand, 60 * 400, [&] { return losses > 0; }));
    ASSERT_TRUE(GameTest::StepUntil(hand, 600, [&] { return bannerShown(); }))
        << "the leaderboard shows the banner";
    ASSERT_TRUE(GameTest::CloseLeaderBoard(hand, finger, *ui));
    UserInterface::Finish::FinishPage* finish = ui->FinishPage();
    EXPECT_EQ(finish->TitleText()->GetText(), "Time is over!");
    UserInterface::Finish::RewardAdButton* bonusTime = finish->BonusTimeButton();
    EXPECT_FALSE(bonusTime->IsFree()) << "two levels passed: the offer costs an ad";
    EXPECT_TRUE(bonusTime->IsAvailable()) << "a rewarded ad is loaded";

    // The page's interstitial over it, closed once it may be.
    hand.Step();
    ASSERT_TRUE(pageShown());
    EXPECT_EQ(pages->Title()->GetText(), "Advertisement");
    EXPECT_EQ(CountEvents(run.runtime, "adv_inter_show"), 1);
    // The close button is not there from the start of the ad, so the tap has to wait until it is
    // active, for at most 600 frames or ten seconds.
    ASSERT_TRUE(GameTest::StepUntil(
        hand, 600, [&] { return pages->CloseButton()->GetGameObject().ActiveInHierarchy(); }));
    ASSERT_TRUE(Engine::UI::TapButton(finger, *pages->CloseButton()));
    hand.RunUntilIdle(5);
    ASSERT_FALSE(pageShown());
    EXPECT_TRUE(bannerShown()) << "the finish page's banner";

    // Read before the offer is tapped, as the value the timer must exceed once the reward has been
    // granted.
    const float remainingBefore = mode->GameTimer().RemainingTime();
    ASSERT_TRUE(Engine::UI::TapButton(finger, *bonusTime->GetButton()));
    hand.RunUntilIdle(5);
    EXPECT_FALSE(bannerShown()) << "leaving the finish page hides the banner";
    ASSERT_TRUE(pageShown());
    EXPECT_EQ(pages->Title()->GetText(), "Rewarded advertisement");
    EXPECT_TRUE(finish->GetGameObject().ActiveInHierarchy()) << "nothing granted before the end";
    // The notice's text is the sign that the ad was watched to its end. Closing before it appears
    // would not prove that the reward is earned.
    ASSERT_TRUE(GameTest::StepUntil(hand, 60 * 10, [&] {
        return pages->Notice()->GetText() == "Reward earned! You may close the ad.";
    }));
    ASSERT_TRUE(Engine::UI::TapButton(finger, *pages->CloseButton()));
    hand.RunUntilIdle(5);
    // Sixty frames are one second, which leaves room for the delay between closing the ad and the
    // return of the gameplay page.
    ASSERT_TRUE(GameTest::StepUntil(hand, 60, [&] { return page->GetGameObject().ActiveSelf(); }))
        << "the reward comes a quarter second after the ad";
    EXPECT_FALSE(finish->GetGameObject().ActiveSelf());
    EXPECT_EQ(manager->CurrentLevel(), level) << "the level goes on";
    EXPECT_TRUE(mode->GameTimer().IsRunning());
    EXPECT_GT(mode->GameTimer().RemainingTime(), remainingBefore);
    // Two more seconds of play show that the round really runs on: the count stays at the one loss
    // from before the extra time.
    hand.RunFrames(120);
    EXPECT_EQ(losses, 1) << "still playing";
    EXPECT_EQ(CountEvents(run.runtime, "adv_reward_show"), 1);
    // The banner under the leaderboard and again on the finish page, the interstitial and
    // the rewarded ad.
    EXPECT_EQ(CountEvents(run.runtime, "ad_impression"), 4);
}

}  // namespace
