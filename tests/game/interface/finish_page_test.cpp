// The finish page: the title and the one offer per outcome, the cost marks and looks of both
// reward buttons, and its three buttons raising their events when pressed on screen, only
// while the page is shown.
#include "game/interface/finish/finish_page.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>

#include "engine/core/assert.h"
#include "engine/ui/text.h"
#include "game/interface/finish/level_results_panel.h"
#include "game/interface/finish/minigame_multiplier.h"
#include "tests/game/interface/finish_test_util.h"

using namespace FinishTest;
using Shadehold::LevelOrganization::FinishType;
using Shadehold::UserInterface::Finish::FinishPage;
using Shadehold::UserInterface::Finish::FinishPageDef;
using Shadehold::UserInterface::Finish::LevelResultsPanel;
using Shadehold::UserInterface::Finish::MinigameMultiplier;
using Shadehold::UserInterface::Finish::MinigameMultiplierDef;

namespace {

// Points just inside the buttons' corners, 10 units in on both axes. They must follow the layout
// in PageTest: the stop button sits at 400 in a bar that starts at height 100, which gives 410,
// 110.
constexpr Vector2 SkipAt{10, 10};
constexpr Vector2 BonusTimeAt{210, 10};
constexpr Vector2 StopAt{410, 110};

class PageTest : public Fixture {
public:
    // Builds the page from the inside out, because the minigame needs its arrow and stop button,
    // and the page needs its finished parts, when they are added as components.
    PageTest() {
        GameObject& object = MakeRect("Finish", canvas, {0, 0}, {800, 600}).GetGameObject();
        Transform* self = &object.GetTransform();
        title = &MakeText("Title", self, {0, 500}, {300, 50});
        // A text the page never sets itself, so a title that was not updated shows up in the
        // outcome test.
        title->SetText("authored");
        skip = &MakeButton("Skip", self, {0, 0});
        bonusTime = &MakeRewardButton("BonusTime", self, {200, 0});
        GameObject& bar = MakeRect("Minigame", self, {0, 100}, {600, 100}).GetGameObject();
        RectTransform& arrow = MakeRect("Arrow", &bar.GetTransform(), {0, 60}, {10, 10});
        stop = &MakeRewardButton("Stop", &bar.GetTransform(), {400, 0});
        // One zone from 0 to 300 with multiplier 2, so stopping the arrow there doubles the
        // reward.
        minigame = &bar.AddComponent<MinigameMultiplier>(
            MinigameMultiplierDef{.zones = {{0, 300, 2}}, .arrow = &arrow, .stopButton = stop});
        results = &MakeRect("Results", self, {0, 250}, {300, 200})
                       .GetGameObject()
                       .AddComponent<LevelResultsPanel>();
        page = &object.AddComponent<FinishPage>(FinishPageDef{.minigame = minigame,
                                                              .resultsPanel = results,
                                                              .titleText = title,
                                                              .skipButton = skip,
                                                              .bonusTimeButton = bonusTime});
        page->OnSkipButtonClick.Add([this] { ++skips; });
        page->OnBonusMoneyClick.Add([this] { ++bonusMoney; });
        page->OnBonusTimeClick.Add([this] { ++bonusTimes; });
        // The counter is attached after the page was added to an active object, so shows counts
        // the later activations and not the first one.
        page->OnShow.Add([this] { ++shows; });
    }
    bool BonusTimeShown() const { return bonusTime->GetGameObject().ActiveSelf(); }
    bool MinigameShown() const { return minigame->GetGameObject().ActiveSelf(); }

    Text* title = nullptr;
    Button* skip = nullptr;
    RewardAdButton* bonusTime = nullptr;
    RewardAdButton* stop = nullptr;
    MinigameMultiplier* minigame = nullptr;
    LevelResultsPanel* results = nullptr;
    FinishPage* page = nullptr;
    int skips = 0, bonusMoney = 0, bonusTimes = 0, shows = 0;
};

struct OutcomeCase {
    FinishType type;
    std::string title;
    bool bonusTime;  // otherwise the multiplier
    // GoogleTest finds this function by its name and uses it to print the parameter; otherwise a
    // failing case would be shown as raw bytes.
    friend void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.title; }
};

class OutcomeTest : public testing::TestWithParam<OutcomeCase> {};

TEST_P(OutcomeTest, TitleAndTheOneOfferOfTheOutcome) {
    PageTest test;
    const OutcomeCase& c = GetParam();
    test.page->SetFinishType(c.type);
    EXPECT_EQ(test.title->GetText(), c.title);
    EXPECT_EQ(test.BonusTimeShown(), c.bonusTime);
    // The two offers exclude each other: the multiplier is shown exactly when the bonus time
    // button is not.
    EXPECT_EQ(test.MinigameShown(), !c.bonusTime);
}

INSTANTIATE_TEST_SUITE_P(FinishPage, OutcomeTest,
                         testing::Values(OutcomeCase{FinishType::Win, "You win!", false},
                                         OutcomeCase{FinishType::Lose, "You lose!", false},
                                         OutcomeCase{FinishType::TimeIsOver, "Time is over!",
                                                     true}));

TEST(FinishPage, AnUnknownFinishTypeAssertsAfterSwitchingTheOffersAndKeepsTheTitle) {
    PageTest test;
    // A known outcome comes first, so that the title kept and the offers switched by the failing
    // call can both be seen.
    test.page->SetFinishType(FinishType::TimeIsOver);
    // The handler throws in order to leave SetFinishType at the assertion. What has changed by
    // then reveals its order: the offers are switched before the title is chosen.
    AssertHandler previous =
        SetAssertHandler([](auto, auto, auto, int) { throw std::logic_error("finishType"); });
    EXPECT_THROW(test.page->SetFinishType(static_cast<FinishType>(3)), std::logic_error);
    // The handler is global, so the earlier one must be put back before other tests run.
    // EXPECT_THROW doesn't leave the test on failure, so this line is still reached.
    SetAssertHandler(previous);
    EXPECT_EQ(test.title->GetText(), "Time is over!");
    EXPECT_FALSE(test.BonusTimeShown());
    // A value that is not TimeIsOver gets the multiplier, even an unknown one.
    EXPECT_TRUE(test.MinigameShown());
}

TEST(FinishPage, EachButtonPressedOnScreenRaisesItsOwnEvent) {
    PageTest test;
    test.page->SetFinishType(FinishType::Win);
    // The order matters: Initialize supplies the base reward of 10 before the arrow is started.
    // The tap stops it in the zone with multiplier 2, hence 20 below.
    test.minigame->Initialize(10, false);
    test.minigame->StartMinigame();
    Tap(test, StopAt);
    EXPECT_EQ(test.bonusMoney, 1);
    EXPECT_EQ(test.minigame->CurrentReward(), 20);

    // Switching the outcome swaps the visible offer, so the bonus time button can now be tapped.
    test.page->SetFinishType(FinishType::TimeIsOver);
    Tap(test, BonusTimeAt);
    EXPECT_EQ(test.bonusTimes, 1);
    Tap(test, SkipAt);
    EXPECT_EQ(test.skips, 1);
    // The counters of the other two events are checked again to show that skipping raised nothing
    // but its own.
    EXPECT_EQ(test.bonusMoney, 1);
    EXPECT_EQ(test.bonusTimes, 1);
}

TEST(FinishPage, UnavailableOffersStillRaiseTheirEvents) {
    PageTest test;
    // The page passes both settings on to the bonus time button and to the stop button inside the
    // minigame. Availability changes how a button looks but does not block a press, so whoever
    // handles the event has to deal with an ad that isn't loaded.
    test.page->SetIsAdsLoaded(false);
    test.page->SetRewardsFree(false);
    EXPECT_FALSE(test.bonusTime->IsAvailable());
    EXPECT_FALSE(test.stop->IsAvailable());
    EXPECT_FALSE(test.stop->IsFree());
    test.page->SetFinishType(FinishType::Lose);
    Tap(test, StopAt);
    test.page->SetFinishType(FinishType::TimeIsOver);
    Tap(test, BonusTimeAt);
    EXPECT_EQ(test.bonusMoney, 1);
    EXPECT_EQ(test.bonusTimes, 1);
}

TEST(FinishPage, RewardButtonsShowTheirLookAndCostMark) {
    PageTest test;
    for (bool on : {true, false}) {
        // The two settings always get opposite values, so a button that mixed them up would fail
        // in both rounds.
        test.page->SetRewardsFree(on);
        test.page->SetIsAdsLoaded(!on);
        for (RewardAdButton* button : {test.bonusTime, test.stop}) {
            EXPECT_EQ(button->IsFree(), on);
            EXPECT_EQ(button->IsAvailable(), !on);
            // Looks up a named child of the button and reads its own active flag. Free and Ad are
            // the cost marks, and Available and Unavailable the looks; in each pair one is on and
            // the other off.
            auto shown = [&](const char* part) {
                return button->GetTransform().Find(part)->GetGameObject().ActiveSelf();
            };
            EXPECT_EQ(shown("Free"), on);
            EXPECT_EQ(shown("Ad"), !on);
            EXPECT_EQ(shown("Available"), !on);
            EXPECT_EQ(shown("Unavailable"), on);
        }
    }
}

TEST(FinishPage, ListensOnlyWhileShownAndOncePerShow) {
    PageTest test;
    GameObject& object = test.page->GetGameObject();
    object.SetActive(false);
    // The clicks are raised directly because a hidden button can't be tapped on screen. The zero
    // sum then proves that the page itself has stopped listening.
    test.skip->Press();
    test.stop->OnClick.Invoke();
    test.bonusTime->OnClick.Invoke();
    EXPECT_EQ(test.skips + test.bonusMoney + test.bonusTimes, 0);

    // Showing the page twice would leave two listeners on a button if hiding it didn't remove
    // them, and one tap would then count double.
    object.SetActive(true);
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_EQ(test.shows, 2);
    // Win brings up the multiplier, whose stop button is tapped below.
    test.page->SetFinishType(FinishType::Win);
    Tap(test, SkipAt);
    Tap(test, StopAt);
    EXPECT_EQ(test.skips, 1) << "one listener however often the page was shown";
    EXPECT_EQ(test.bonusMoney, 1);
}

}  // namespace
