// The simulated network's placeholder pages in a run of the game: the banner strip at the
// bottom centre, the full-screen page over the game with its close button and countdown, and
// the power-up offer that stays only while a rewarded ad is loaded.

#include "content/game/ad_pages_builder.h"

#include <gtest/gtest.h>

#include "engine/ads/simulated_ad_network.h"
#include "engine/input/screen.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/game_data/game_data_storage.h"
#include "game/interface/gameplay/power/power_up_card.h"
#include "game/interface/gameplay/power/power_up_panel.h"
#include "game/interface/gameplay/power/power_ups_screen.h"
#include "game/power_ups/power_up.h"
#include "game/services/ads/adv_controller.h"
#include "tests/content/game/game_test_util.h"

namespace {

using namespace Shadehold;
using Engine::UI::RectTransform;

class AdPagesTest : public testing::Test {
protected:
    // Sets the network before a test runs its first frame. At 60 frames a second the latency of
    // 0.5 s is 30 frames, which is why the tests wait 60 for an ad to load.
    explicit AdPagesTest(double fillRate = 1) {
        EXPECT_TRUE(
            Service().OverrideSimulation({.fillRate = fillRate, .latencySeconds = 0.5}).empty());
        pages = Engine::FindObjectOfType<Content::AdPages>(true);
        ads = Brightkit::AdvController::Instance();
    }
    // Goes through the current runtime, so it may be called only while run exists. That holds in
    // the constructor's body, which runs after the members are built.
    static Engine::AdsService& Service() {
        return Engine::Runtime::Current().GetService<Engine::AdsService>();
    }
    Engine::SimulatedAdNetwork& Network() { return *Service().Simulated(); }
    bool PageShown() const { return pages->FullScreenPage()->ActiveInHierarchy(); }

    GameTest::Run run{11};
    Engine::ScriptedInput hand{run.runtime};
    // Refers to a pointer that belongs to hand, so it has to be declared after it.
    Engine::ScriptedPointer& finger = hand.Finger(0);
    Content::AdPages* pages = nullptr;
    Brightkit::AdvController* ads = nullptr;
};

TEST_F(AdPagesTest, TheBannerIsAStripAtTheBottomCentreWhileItIsShown) {
    ASSERT_NE(pages, nullptr);
    ASSERT_NE(ads, nullptr);
    hand.RunFrames(60);  // loaded
    // Loading alone must not show the strip; it waits for TryToShowBanner.
    EXPECT_FALSE(pages->Banner()->GetGameObject().ActiveInHierarchy());
    ads->TryToShowBanner();
    hand.Step();
    ASSERT_TRUE(pages->Banner()->GetGameObject().ActiveInHierarchy());
    // Corner 0 is the bottom left and corner 2 the top right, so these two are enough for the
    // centre, the lower edge and the width.
    const std::array<Engine::Vector3, 4> corners =
        RectTransform::Of(*pages->Banner())->WorldCorners();
    const float left = corners[0].x, bottom = corners[0].y, right = corners[2].x;
    EXPECT_NEAR((left + right) / 2, Engine::Screen::Width() / 2.0f, 0.5f);
    EXPECT_NEAR(bottom, 0, 0.5f);
    EXPECT_GT(right - left, 0);
    EXPECT_LT(right - left, float(Engine::Screen::Width()));
    EXPECT_EQ(pages->Banner()->GetColor(), Engine::Color::White()) << "the banner's background";
    ads->HideBanner();
    hand.Step();
    EXPECT_FALSE(pages->Banner()->GetGameObject().ActiveInHierarchy());
}

TEST_F(AdPagesTest, AnInterstitialCoversTheGameAndClosesOnlyAfterItsDelay) {
    hand.RunFrames(60);
    ads->TryToShowInterstitial();
    hand.Step();
    ASSERT_TRUE(PageShown());
    const Engine::Vector2 centre{Engine::Screen::Width() / 2.0f, Engine::Screen::Height() / 2.0f};
    // Asks which graphic would receive a press in the middle of the screen. If it belongs to the
    // ad pages, nothing of the game beneath can be hit there.
    Engine::UI::Graphic* top = Engine::UI::EventSystem::Get().Raycast(centre);
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->GetTransform().IsChildOf(pages->GetTransform())) << "the game takes no press";
    EXPECT_FALSE(pages->CloseButton()->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(pages->Notice()->GetText(), "You can close this ad in 3 s");
    // Three seconds at 60 frames each are 180 frames, with 5 to spare for the button to appear.
    hand.RunFrames(3 * 60 + 5);
    ASSERT_TRUE(pages->CloseButton()->GetGameObject().ActiveInHierarchy());
    ASSERT_TRUE(Engine::UI::TapButton(finger, *pages->CloseButton()));
    hand.RunUntilIdle(5);
    EXPECT_FALSE(PageShown());
    // The network must have let go of the ad as well. A page that was merely hidden would leave it
    // on display.
    EXPECT_FALSE(Network().Display().has_value());
}

TEST_F(AdPagesTest, ARewardedAdClosedEarlyGrantsNothingAndOneWatchedGrantsOnce) {
    hand.RunFrames(60);
    std::vector<bool> outcomes;
    // Added once, outside the loop, so that each ad should report once. Added inside, the second
    // pass would hear its outcome twice.
    ads->OnGetReward.Add([&](bool earned) { outcomes.push_back(earned); });
    for (bool watch : {false, true}) {
        outcomes.clear();
        // The second pass needs a new ad, as the first was used up, so the wait is repeated for
        // each.
        ASSERT_TRUE(GameTest::StepUntil(hand, 300, [&] { return ads->IsRewardedAdReady(); }));
        ads->ShowRewarded();
        hand.Step();
        ASSERT_TRUE(PageShown());
        EXPECT_EQ(pages->Title()->GetText(), "Rewarded advertisement");
        EXPECT_TRUE(pages->CloseButton()->GetGameObject().ActiveInHierarchy());
        if (watch) {
            // The reward takes five seconds, 300 frames, and 10 more put the test past the end.
            // The other branch watches for 60 frames, one of the five seconds, and so reads 4 s.
            hand.RunFrames(5 * 60 + 10);
            EXPECT_EQ(pages->Notice()->GetText(), "Reward earned! You may close the ad.");
        } else {
            hand.RunFrames(60);
            EXPECT_EQ(pages->Notice()->GetText(), "Reward in 4 s");
        }
        ASSERT_TRUE(Engine::UI::TapButton(finger, *pages->CloseButton()));
        hand.RunUntilIdle(5);
        EXPECT_FALSE(PageShown());
        hand.RunFrames(60);
        // Compares the whole list, so exactly one report is accepted. Closing early must still
        // report a single false, and neither silence nor a second report passes.
        EXPECT_EQ(outcomes, std::vector<bool>{watch}) << (watch ? "watched" : "closed early");
    }
}

TEST_F(AdPagesTest, ThePowerUpOfferStaysWithALoadedRewardedAdAndItsCardEarnsOne) {
    hand.RunFrames(60);
    ASSERT_TRUE(ads->IsRewardedAdReady());
    UserInterface::UISystem* ui = UserInterface::UISystem::Instance();
    ui->LobbyPage()->OnHideLevelStart.Invoke(
        run.game.asset->Assets().catalogue->FindLevel("level_02"));
    hand.Step();
    auto* offer = ui->GameplayPage()->PowerUpsScreen();
    // Ten frames are more than the three within which an offer without a loaded ad closes itself,
    // so an offer still open here is going to stay.
    hand.RunFrames(10);
    ASSERT_TRUE(offer->GetGameObject().ActiveSelf()) << "the cards are ready to be chosen";
    ASSERT_FALSE(offer->Frames().empty());
    UserInterface::Gameplay::Power::PowerUpCard* card = offer->Frames().front().Get();
    const std::string id = card->PowerUp()->ID();
    // Taken before the ad, because the player may already own some of the offered power-up and
    // only the difference counts.
    const int before = GameData::GameDataStorage::GetPowerUpCount(id);
    // The card says, before the tap, that the pick is had by watching an ad.
    const Engine::Transform* cost = card->GetTransform().Find("AdCost");
    ASSERT_NE(cost, nullptr);
    const auto* notice = cost->Find("Notice")->GetGameObject().GetComponent<Engine::UI::Text>();
    EXPECT_EQ(notice->GetText(), "Watch an ad");
    const std::string purpose =
        "For one " + card->PowerUp()->Name() + ": " + card->PowerUp()->Description();
    ASSERT_TRUE(Engine::UI::PressWidget(finger, *RectTransform::Of(*card)));
    finger.Release();
    hand.RunUntilIdle(5);
    EXPECT_FALSE(offer->GetGameObject().ActiveSelf());
    ASSERT_TRUE(PageShown()) << "the card plays the rewarded ad";
    hand.Step();
    EXPECT_EQ(pages->Purpose()->GetText(), purpose) << "the ad page says what it is watched for";
    auto* panel = ui->GameplayPage()->PowerUpPanel();
    const size_t buttons = panel->Items().size();
    hand.RunFrames(5 * 60 + 10);
    ASSERT_TRUE(Engine::UI::TapButton(finger, *pages->CloseButton()));
    hand.RunUntilIdle(5);
    hand.RunFrames(30);
    EXPECT_EQ(GameData::GameDataStorage::GetPowerUpCount(id), before + 1);
    // A power-up that was not owned before gets a new button, so a row of 3 becomes 4. One already
    // owned only counts up on its button and the row stays at 3.
    EXPECT_EQ(panel->Items().size(), buttons + (before == 0 ? 1 : 0)) << "the panel is refreshed";
}

class NoFillAdPagesTest : public AdPagesTest {
protected:
    // Passes the fill rate on to the base, so the network has nothing to give from the first
    // frame.
    NoFillAdPagesTest() : AdPagesTest(0) {}
};

TEST_F(NoFillAdPagesTest, WithoutALoadedRewardedAdThePowerUpOfferClosesItself) {
    // The same wait that loads an ad in the other tests, so an ad that is not ready now was not
    // filled and is not merely late.
    hand.RunFrames(60);
    ASSERT_FALSE(ads->IsRewardedAdReady());
    UserInterface::UISystem* ui = UserInterface::UISystem::Instance();
    ui->LobbyPage()->OnHideLevelStart.Invoke(
        run.game.asset->Assets().catalogue->FindLevel("level_02"));
    hand.Step();
    auto* offer = ui->GameplayPage()->PowerUpsScreen();
    ASSERT_TRUE(GameTest::StepUntil(hand, 3, [&] { return !offer->GetGameObject().ActiveSelf(); }));
    // The offer has to go without playing anything, since there is no ad to earn a power-up with.
    EXPECT_FALSE(PageShown());
}

}  // namespace
