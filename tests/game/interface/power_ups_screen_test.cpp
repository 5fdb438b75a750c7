/*
 * Drives the screen that offers power-ups through showing, choosing, skipping and closing, with a
 * switch that says whether a rewarded ad is ready. An offer shows the screen, creates its cards,
 * fills them and then listens for the hide. With no ad ready the screen closes itself on the next
 * frame; with one it stays until a card is pressed or the skip button, which appears after a
 * delay, is used. Choices and hides go into one shared log, so the tests can check their order as
 * well as their number.
 */
#include "game/interface/gameplay/power/power_ups_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/template.h"
#include "engine/ui/button.h"
#include "game/interface/gameplay/power/power_up_card.h"
#include "game/power_ups/ghost.h"
#include "game/power_ups/speed.h"
#include "tests/game/interface/interface_test_util.h"

using namespace InterfaceTest;
using namespace Shadehold::UserInterface::Gameplay::Power;
using Shadehold::PowerUps::PowerUp;
using Shadehold::PowerUps::PowerUpDef;

namespace {

// Starts as not ready, which makes the screen close by itself. Tests that need it to stay open set
// the flag before they make the offer.
class AdReadiness final : public Brightkit::IRewardedAdReadiness {
public:
    bool IsRewardedAdReady() const override { return ready; }
    bool ready = false;
};

// Used for the screen and for the waits in the tests, which run to 0.1 s on either side of it.
constexpr float SkipDelay = 2;

// A card: a button with a title and an icon.
Engine::Template CardTemplate() {
    // The second function supplies a RectTransform for the card's root, so that it can be laid out
    // under the container; the first adds the parts.
    return Engine::Template(
        "Card",
        [](GameObject& root) {
            auto& button = root.AddComponent<Button>();
            button.SetTargetGraphic(&root.AddComponent<Image>());
            // The children are made in the order written: title, icon, description. Tests depend
            // on it, as they take the first text found as the title and child 1 as the icon, so a
            // new child should go after these.
            root.AddComponent<PowerUpCard>(PowerUpCardDef{
                .titleText = &MakeText("Title", &root.GetTransform(), {0, 0}, {80, 20}),
                .icon = &MakeRect("Icon", &root.GetTransform(), {0, 20}, {80, 80})
                             .GetGameObject()
                             .AddComponent<Image>(),
                .button = &button,
                .descriptionText = &MakeText("Line", &root.GetTransform(), {0, 100}, {80, 20})});
        },
        [] { return std::make_unique<RectTransform>(); });
}

// The screen as the gameplay page holds it (inactive until shown), with everything it raises
// written to one log.
class PowerUpsScreenTest : public testing::Test, public Fixture {
protected:
    PowerUpsScreenTest() {
        GameObject& object = MakeRect("PowerUpsScreen", canvas, {0, 0}, {400, 300}).GetGameObject();
        // The screen is inactive while its parts are added and stays so until Show.
        object.SetActive(false);
        container = &MakeRect("Cards", &object.GetTransform(), {0, 100}, {400, 200});
        skip = &UiTest::MakeImage("Skip", &object.GetTransform(), {0, 0}, {100, 50})
                    .GetGameObject()
                    .AddComponent<Button>();
        screen = &object.AddComponent<PowerUpsScreen>(
            PowerUpsScreenDef{.powerUpCardTemplate = CardTemplate(),
                              .container = container,
                              .skipBtn = skip,
                              .showSkipBtnDelay = SkipDelay,
                              .advController = &ads});
        screen->OnPowerUpChoose.Add(
            [this](PowerUp& powerUp) { log.push_back("choose " + powerUp.ID()); });
    }

    // What the level's set-up does, all in one frame: show, fill the cards, then listen.
    std::vector<PowerUpCard*> Offer(const std::vector<PowerUp*>& offer) {
        // The hide listener is added last, after Show and the cards. A screen that closed inside
        // Show would raise its event before anyone listened, so the automatic close has to wait
        // for the next frame.
        screen->Show();
        std::vector<PowerUpCard*> cards = screen->CreatePowerUpFrames(int(offer.size()));
        for (size_t i = 0; i < cards.size(); ++i) cards[i]->Initialize(*offer[i]);
        screen->OnHide.Add([this] { log.push_back("hide"); });
        return cards;
    }
    bool Shown() const { return screen->GetGameObject().ActiveSelf(); }
    bool SkipShown() const { return skip->GetGameObject().ActiveSelf(); }
    // Counts the cards that still exist. An entry in Frames can outlive its card and then tests as
    // false, so the size of the list alone would not tell whether the cards are gone.
    int LiveCards() const {
        int live = 0;
        for (const auto& card : screen->Frames()) live += card ? 1 : 0;
        return live;
    }

    AdReadiness ads;
    RectTransform* container = nullptr;
    Button* skip = nullptr;
    PowerUpsScreen* screen = nullptr;
    std::vector<std::string> log;
    Shadehold::PowerUps::Speed speed{
        PowerUpDef{.id = "speed",
                   .name = "Speed",
                   .icon = "i_speed",
                   .description = "Run faster without tiring",
                   .duration = 5},
        0.5f};
    // Has no description, unlike the one above, so its card has to show the time without a
    // sentence before it.
    Shadehold::PowerUps::Ghost ghost{
        PowerUpDef{.id = "ghost", .name = "Ghost", .icon = "i_ghost", .duration = 5}};
};

TEST_F(PowerUpsScreenTest, EachCardSaysWhatItsPowerUpDoesAndForHowLong) {
    ads.ready = true;
    std::vector<PowerUpCard*> cards = Offer({&speed, &ghost});
    ASSERT_EQ(cards.size(), 2u);
    const auto line = [](PowerUpCard& card) {
        return card.GetGameObject().GetTransform().Find("Line")->GetGameObject().GetComponent<Text>();
    };
    // The text is the description followed by the duration of 5 s. Without a description there
    // must be no space or gap left at the front.
    EXPECT_EQ(line(*cards[0])->GetText(), "Run faster without tiring for 5 s");
    EXPECT_EQ(line(*cards[1])->GetText(), "for 5 s") << "no description: the time alone";
}

TEST_F(PowerUpsScreenTest, WithNoAdReadyItClosesOnTheNextFrameBeforeTheSkipDelayAndDropsItsCards) {
    std::vector<PowerUpCard*> cards = Offer({&speed, &ghost});
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(SkipShown());
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0]->GetTransform().Parent(), container);
    // Nothing is raised in the frame of the offer, although no ad is ready; the close comes with
    // the step below.
    EXPECT_TRUE(log.empty());

    runtime.Step();
    EXPECT_EQ(log, std::vector<std::string>{"hide"});
    EXPECT_FALSE(Shown());
    EXPECT_EQ(LiveCards(), 0);

    // Runs past the skip delay after the screen has closed. The log must still hold one hide, so
    // the late skip button does not close the screen again.
    runtime.RunFor(SkipDelay + 0.5f);
    EXPECT_EQ(log, std::vector<std::string>{"hide"});
    // ActiveSelf reads the button's own flag, which can be set while the screen above it is
    // inactive.
    EXPECT_TRUE(SkipShown());  // inside the closed screen
}

TEST_F(PowerUpsScreenTest, TheDefaultReadinessHasNoAdReady) {
    Brightkit::NoRewardedAds none;
    EXPECT_FALSE(none.IsRewardedAdReady());
    GameObject& object = MakeRect("Bare", canvas, {0, 0}, {10, 10}).GetGameObject();
    object.SetActive(false);
    // Built with a default definition: no cards, no skip button and no source of ad readiness. It
    // has to behave as if no ad were ready.
    auto& bare = object.AddComponent<PowerUpsScreen>();
    int hidden = 0;
    bare.Show();
    // Added after Show, as in a real offer, and it must still hear the close one frame later.
    bare.OnHide.Add([&] { ++hidden; });
    runtime.Step();
    EXPECT_EQ(hidden, 1);
}

TEST_F(PowerUpsScreenTest, ATappedCardShowsItsPowerUpAndRaisesTheChoiceBeforeTheHide) {
    ads.ready = true;
    std::vector<PowerUpCard*> cards = Offer({&speed, &ghost});
    // With no ad ready one frame would have closed the screen, so three frames show that it stays.
    runtime.RunFrames(3);
    EXPECT_TRUE(Shown());
    auto* title = cards[1]->GetGameObject().GetComponentInChildren<Text>();
    EXPECT_EQ(title->GetText(), "Ghost");
    EXPECT_EQ(cards[1]
                  ->GetGameObject()
                  .GetTransform()
                  .GetChild(1)
                  .GetGameObject()
                  .GetComponent<Image>()
                  ->SpriteName(),
              "i_ghost");

    // Both events are raised within the press, the choice first, so a listener to the hide can
    // count on the choice having been made.
    cards[1]->GetComponent<Button>()->Press();
    EXPECT_EQ(log, (std::vector<std::string>{"choose ghost", "hide"}));
    EXPECT_FALSE(Shown());
    // The cards are checked after a further frame and not straight after the press.
    runtime.Step();
    EXPECT_EQ(LiveCards(), 0);
}

TEST_F(PowerUpsScreenTest, WithAnAdReadyTheSkipButtonAppearsAfterItsDelayAndCloses) {
    ads.ready = true;
    Offer({&speed});
    // At 1.9 s the button is still hidden, and at 2.1 s it is shown.
    runtime.RunFor(SkipDelay - 0.1f);
    EXPECT_FALSE(SkipShown());
    EXPECT_TRUE(Shown());
    runtime.RunFor(0.2f);
    ASSERT_TRUE(SkipShown());
    skip->Press();
    EXPECT_EQ(log, std::vector<std::string>{"hide"});
    EXPECT_FALSE(Shown());
}

TEST_F(PowerUpsScreenTest, AnOfferOfNothingIsAnEmptyScreenThatOnlySkipCloses) {
    ads.ready = true;
    // With no cards there is nothing to choose. The screen must not take that as a reason to
    // close: after 2.1 s the log is still empty, and the skip button is the way out.
    EXPECT_TRUE(Offer({}).empty());
    EXPECT_TRUE(container->Children().empty());
    runtime.RunFor(SkipDelay + 0.1f);
    EXPECT_TRUE(log.empty());
    skip->Press();
    EXPECT_EQ(log, std::vector<std::string>{"hide"});
}

TEST_F(PowerUpsScreenTest, ACardTappedInTheFrameOfShowClosesTheScreenOnce) {
    // No ad is ready, so the automatic close is due on the next frame. The press closes the screen
    // before that, and the close still to come must not add a second hide to the log.
    std::vector<PowerUpCard*> cards = Offer({&speed});
    cards[0]->GetComponent<Button>()->Press();
    runtime.RunFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"choose speed", "hide"}));
}

TEST_F(PowerUpsScreenTest, ASecondOfferReplacesTheCardsOfTheFirst) {
    ads.ready = true;
    Offer({&speed, &ghost});
    // The first offer is closed by the skip button before the second is made, so the same screen
    // is shown twice.
    runtime.RunFor(SkipDelay + 0.1f);
    skip->Press();
    std::vector<PowerUpCard*> cards = Offer({&ghost});
    runtime.Step();
    ASSERT_EQ(screen->Frames().size(), 1u);
    // The one frame listed must be the new card, and the container must hold one child. That rules
    // out cards of the first offer left on the screen but missing from the list.
    EXPECT_EQ(screen->Frames()[0].Get(), cards[0]);
    EXPECT_EQ(container->Children().size(), 1u);
}

}  // namespace
