// The finish page's bonus money after a lost hide round, in a run of the game: free before ads
// begin, else after a rewarded ad, and granted also when the ad fails or is closed early. It
// pays the multiplied coins and, the first time only, the level's pass and key. Bonus time
// whose ad fails abandons the level for the lobby.

#include <gtest/gtest.h>

#include "content/game/ad_pages_builder.h"
#include "engine/ads/simulated_ad_network.h"
#include "engine/ui/scripted_gestures.h"
#include "game/characters/survivor/player_survivor.h"
#include "game/characters/survivor/survivor.h"
#include "game/game_data/game_data_storage.h"
#include "game/interface/finish/finish_page.h"
#include "game/interface/finish/minigame_multiplier.h"
#include "game/interface/finish/reward_ad_button.h"
#include "game/interface/gameplay/gameplay_page.h"
#include "game/interface/gameplay/power/power_ups_screen.h"
#include "game/level_flow/game_configurator.h"
#include "game/level_flow/hide_game_mode.h"
#include "game/level_flow/levels_manager.h"
#include "game/services/ads/game_rewards_manager.h"
#include "tests/content/game/game_test_util.h"

using namespace Shadehold;
using GameData::GameDataStorage;

namespace {

// Each test fixes the ad supply and the number of passed levels with SetUpAds, loses a round with
// LoseRound, and then takes an offer on the finish page. The results are read from the stored
// coins, keys and passes, from whether the ad page is up, and from whether the level is gone.
// SetUpAds has to come first, because it replaces the ad simulation and waits for its loads before
// a round asks for an ad. Coins are noted before the round, so the expected payment is a
// difference and not a total.
constexpr const char* LevelId = "level_02";

class RewardedOffersTest : public testing::Test {
protected:
    // A fill rate of 1 lets ads load and 0 leaves none to play. The 60 frames are one second,
    // twice the half-second latency, so the loads are settled before the test goes on.
    void SetUpAds(double fillRate, int levelsPassed) {
        ASSERT_TRUE(run.runtime.GetService<Engine::AdsService>()
                        .OverrideSimulation({.fillRate = fillRate, .latencySeconds = 0.5})
                        .empty());
        GameDataStorage::SetLevelsPassedCount(levelsPassed);
        hand.RunFrames(60);  // the loads are answered
    }
    // A hide round of the level lost by a catch, its leaderboard closed: the finish page with
    // the multiplier over 15 coins.
    void LoseRound() {
        UserInterface::UISystem* ui = UserInterface::UISystem::Instance();
        // The lobby's event is invoked directly, without a tap, and one frame is stepped so that
        // CurrentLevel has something to return.
        ui->LobbyPage()->OnHideLevelStart.Invoke(
            run.game.asset->Assets().catalogue->FindLevel(LevelId));
        hand.Step();
        LevelOrganization::GameConfigurator* level = Manager()->CurrentLevel();
        ASSERT_NE(level, nullptr);
        auto* offer = ui->GameplayPage()->PowerUpsScreen();
        // The condition runs again each frame, for at most 600 frames. It taps only when the
        // finger is idle and the skip is visible, so taps don't pile up, and it ends once the
        // offer is inactive, whichever way it closed.
        ASSERT_TRUE(GameTest::StepUntil(hand, 600, [&] {
            Engine::UI::Button* skip = offer->SkipButton();
            if (finger.Idle() && skip->GetGameObject().ActiveInHierarchy()) {
                EXPECT_TRUE(Engine::UI::TapButton(finger, *skip));
            }
            return !offer->GetGameObject().ActiveSelf();
        }));
        auto* mode = dynamic_cast<GameModeLogic::HideGameMode*>(level->CurrentGameMode());
        ASSERT_NE(mode, nullptr);
        // Killing the player's survivor directly loses the round without waiting for a hunter to
        // reach him.
        mode->PlayerSurvivor()->Survivor()->Kill();
        ASSERT_TRUE(GameTest::CloseLeaderBoard(hand, finger, *ui));
        // Sets the base to 15 coins whatever the round earned, which is why a reward of at least
        // 15 can be expected.
        ui->FinishPage()->Minigame()->Initialize(15, true);
    }
    void TapStop() {
        auto* stop = UserInterface::UISystem::Instance()->FinishPage()->Minigame()->StopButton();
        ASSERT_TRUE(finger.Idle());
        ASSERT_TRUE(Engine::UI::TapButton(finger, *stop->GetButton()));
        hand.RunUntilIdle(5);
    }
    static LevelOrganization::LevelsManager* Manager() {
        return LevelOrganization::LevelsManager::Instance();
    }
    bool AdShown() const { return pages->FullScreenPage()->ActiveInHierarchy(); }
    // Not a pure query: it steps a frame before it looks, so the game moves on with each call.
    // Both the level must be gone and the lobby page active.
    bool BackInLobby() {
        hand.Step();
        return !Manager()->CurrentLevel() &&
               UserInterface::UISystem::Instance()->LobbyPage()->GetGameObject().ActiveSelf();
    }

    // The order of these members matters: hand is built on the run's runtime, finger comes from
    // hand, and pages is searched for among the objects the run has created.
    GameTest::Run run{9};
    Engine::ScriptedInput hand{run.runtime};
    Engine::ScriptedPointer& finger = hand.Finger(0);
    Content::AdPages* pages = Engine::FindObjectOfType<Content::AdPages>(true);
};

TEST_F(RewardedOffersTest, BeforeAdsBeginTheBonusMoneyIsFreeAndThePassAndKeyComeOnce) {
    // Ads could be filled here, so their absence comes from no level having been passed yet. The
    // second round shows that the coins are paid again while the pass count and the keys stay at
    // 1.
    SetUpAds(1, 0);
    for (int round = 0; round < 2; ++round) {
        const int coins = GameDataStorage::Coins();
        LoseRound();
        auto* minigame = UserInterface::UISystem::Instance()->FinishPage()->Minigame();
        EXPECT_TRUE(minigame->StopButton()->IsFree()) << round;
        EXPECT_FALSE(pages->Banner()->GetGameObject().ActiveInHierarchy()) << "no ads yet";
        TapStop();
        EXPECT_FALSE(AdShown()) << round;
        EXPECT_GE(minigame->CurrentReward(), 15);
        // The multiplier depends on the moment of the stop, so the exact sum is taken from the
        // page itself.
        EXPECT_EQ(GameDataStorage::Coins(), coins + minigame->CurrentReward()) << round;
        EXPECT_EQ(GameDataStorage::LevelsPassedCount(), 1) << round;
        EXPECT_EQ(GameDataStorage::Keys(), 1) << round;
        EXPECT_TRUE(GameDataStorage::GetLevelData(LevelId).IsSurvivorPassed) << round;
        EXPECT_FALSE(GameDataStorage::GetLevelData(LevelId).IsHunterPassed) << round;
        EXPECT_TRUE(BackInLobby()) << round;
    }
}

TEST_F(RewardedOffersTest, WithAdsTheBonusMoneyIsPaidAlsoWhenNoAdCanPlay) {
    // With two levels passed the offer is no longer free, and with nothing loaded the button is
    // not available, yet the tap still pays. The pass count goes from 2 to 3 and the keys from 0
    // to 1.
    SetUpAds(0, 2);
    const int coins = GameDataStorage::Coins();
    LoseRound();
    auto* minigame = UserInterface::UISystem::Instance()->FinishPage()->Minigame();
    EXPECT_FALSE(minigame->StopButton()->IsFree());
    EXPECT_FALSE(minigame->StopButton()->IsAvailable()) << "no rewarded ad is loaded";
    TapStop();
    EXPECT_FALSE(AdShown());
    EXPECT_EQ(GameDataStorage::Coins(), coins + minigame->CurrentReward());
    EXPECT_EQ(GameDataStorage::Keys(), 1);
    EXPECT_EQ(GameDataStorage::LevelsPassedCount(), 3);
    EXPECT_TRUE(BackInLobby());
}

TEST_F(RewardedOffersTest, WithAdsTheBonusMoneyWaitsForTheAdAndIsPaidWhenItIsClosedEarly) {
    SetUpAds(1, 2);
    const int coins = GameDataStorage::Coins();
    LoseRound();
    // The interstitial waits for its time-out counted from the start of the run.
    hand.Step();
    EXPECT_FALSE(AdShown());
    EXPECT_TRUE(pages->Banner()->GetGameObject().ActiveInHierarchy());
    auto* minigame = UserInterface::UISystem::Instance()->FinishPage()->Minigame();
    TapStop();
    ASSERT_TRUE(AdShown());
    EXPECT_FALSE(pages->Banner()->GetGameObject().ActiveInHierarchy()) << "left with the page";
    EXPECT_EQ(GameDataStorage::Coins(), coins) << "nothing before the ad's outcome";
    // The ad stays up for a second before its close button is tapped; the coins are read only
    // after a further half second.
    hand.RunFrames(60);
    ASSERT_TRUE(Engine::UI::TapButton(finger, *pages->CloseButton()));
    hand.RunUntilIdle(5);
    hand.RunFrames(30);
    EXPECT_EQ(GameDataStorage::Coins(), coins + minigame->CurrentReward());
    EXPECT_TRUE(BackInLobby());
}

TEST_F(RewardedOffersTest, BonusTimeWhoseAdCannotPlayAbandonsTheLevel) {
    SetUpAds(0, 2);
    LoseRound();
    auto* rewards = Engine::FindObjectOfType<GameRewardsManager>(true);
    ASSERT_NE(rewards, nullptr);
    // The handler is called directly. With a fill rate of 0 no ad can play, and unlike the bonus
    // money this offer then grants nothing, so the keys stay at 0.
    rewards->OnBonusTimeClick();
    EXPECT_FALSE(AdShown());
    EXPECT_TRUE(BackInLobby());
    EXPECT_EQ(GameDataStorage::Keys(), 0);
}

}  // namespace
