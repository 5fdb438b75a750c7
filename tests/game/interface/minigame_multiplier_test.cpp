// The reward multiplier: the zone under the arrow (earlier zone at a shared edge, ×1 outside),
// the live text against the truncated CurrentReward, the yoyo sweep, its restart and stop.
#include "game/interface/finish/minigame_multiplier.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "tests/game/interface/finish_test_util.h"

using namespace FinishTest;
using Shadehold::UserInterface::Finish::MinigameMultiplier;
using Shadehold::UserInterface::Finish::MinigameMultiplierDef;
using Shadehold::UserInterface::Finish::MultiplierZone;

namespace {

// Given as min, max, multiplier. Neighbours share the edges 100 and 200, where the order of the
// list decides.
const std::vector<MultiplierZone> ThreeZones{{0, 100, 2}, {100, 200, 3}, {200, 300, 5}};
constexpr Vector2 StopAt{560, 10};

// Not derived from testing::Test, so a test makes its own instance with the zones it needs, even
// two of them side by side.
class MultiplierTest : public Fixture {
public:
    explicit MultiplierTest(std::vector<MultiplierZone> zones = ThreeZones) {
        GameObject& object = MakeRect("Minigame", canvas, {0, 0}, {600, 100}).GetGameObject();
        Transform* self = &object.GetTransform();
        arrow = &MakeRect("Arrow", self, {0, 50}, {10, 10});
        stop = &MakeRewardButton("Stop", self, {500, 0});
        text = &MakeText("Reward", self, {0, 80}, {100, 20});
        // A marker no refresh would write, so a label left alone can be told from an updated one.
        text->SetText("authored");
        bonusKey = &GameObject::Create("BonusKey", self);
        minigame = &object.AddComponent<MinigameMultiplier>(
            MinigameMultiplierDef{.zones = std::move(zones),
                                  .speed = 300,
                                  .arrow = arrow,
                                  .stopButton = stop,
                                  .multipliedRewardText = text,
                                  .bonusKey = bonusKey});
        // Counts the events, so a test can check that one press reports one click.
        minigame->OnGetRewardClick.Add([this] { ++rewardClicks; });
    }
    float ArrowX() const { return arrow->AnchoredPosition().x; }

    RectTransform* arrow = nullptr;
    RewardAdButton* stop = nullptr;
    Text* text = nullptr;
    GameObject* bonusKey = nullptr;
    MinigameMultiplier* minigame = nullptr;
    int rewardClicks = 0;
};

struct ZoneCase {
    float arrowX;
    float multiplier;
    friend void PrintTo(const ZoneCase& c, std::ostream* os) {
        *os << "arrow at " << c.arrowX << " -> x" << c.multiplier;
    }
};

class ZoneUnderArrowTest : public testing::TestWithParam<ZoneCase> {};

// Placing the arrow without starting the sweep lets the zone lookup be read at exact positions.
TEST_P(ZoneUnderArrowTest, TheFirstZoneHoldingTheArrowWinsAndOutsideIsOne) {
    MultiplierTest test;
    test.minigame->SetInitialArrowPositionByX(GetParam().arrowX);
    EXPECT_FLOAT_EQ(test.minigame->GetCurrentMultiplier(), GetParam().multiplier);
}

// 100 lies in the first two zones and gives 2, 200 in the last two and gives 3. The upper end 300
// still belongs to the last zone, while 301 and -0.5 lie in none and give 1.
INSTANTIATE_TEST_SUITE_P(Multiplier, ZoneUnderArrowTest,
                         testing::Values(ZoneCase{0, 2}, ZoneCase{100, 2}, ZoneCase{150, 3},
                                         ZoneCase{200, 3}, ZoneCase{300, 5}, ZoneCase{301, 1},
                                         ZoneCase{-0.5f, 1}));

struct RewardCase {
    int baseReward;
    float multiplier;
    std::string text;
    int currentReward;  // the multiplier truncated before multiplying
    friend void PrintTo(const RewardCase& c, std::ostream* os) {
        *os << c.baseReward << " x" << c.multiplier;
    }
};

class RewardTextTest : public testing::TestWithParam<RewardCase> {};

// With base 15 and ×2.9 the text shows 43.5, but the reward is 15 × 2 = 30. The single zone covers
// the whole sweep, so the multiplier is the same wherever the arrow is when the tap lands.
TEST_P(RewardTextTest, TextShowsTheExactProductWhileThePaidRewardTruncatesFirst) {
    const RewardCase& c = GetParam();
    MultiplierTest test({{0, 300, c.multiplier}});
    test.minigame->Initialize(c.baseReward, false);
    test.minigame->StartMinigame();
    // Read before any frame has run, so the start itself must write the text.
    EXPECT_EQ(test.text->GetText(), c.text) << "refreshed at once";
    Tap(test, StopAt);
    EXPECT_EQ(test.rewardClicks, 1);
    // The multiplier keeps its fraction; only the reward computed from it is truncated.
    EXPECT_FLOAT_EQ(test.minigame->CurrentMultiplier, c.multiplier);
    EXPECT_EQ(test.minigame->CurrentReward(), c.currentReward);
}

// The last case expects a million in plain digits, where formatting to six significant digits
// would give 1e+06.
INSTANTIATE_TEST_SUITE_P(Multiplier, RewardTextTest,
                         testing::Values(RewardCase{15, 2, "30 <sprite=0>", 30},
                                         RewardCase{15, 1.5f, "22.5 <sprite=0>", 15},
                                         RewardCase{15, 2.9f, "43.5 <sprite=0>", 30},
                                         RewardCase{0, 5, "0 <sprite=0>", 0},
                                         RewardCase{500000, 2, "1000000 <sprite=0>", 1000000}));

// At 300 units a second the 300 units take 1 s each way: 150 after 0.5 s, 270 after 0.9 s, and
// after 1.2 s 60 units back from the end, at 240. The tolerance of 6 units is 0.02 s of travel.
TEST(Multiplier, SweepsLinearlyToTheLargestMaxAndBackAndTheTextFollows) {
    MultiplierTest test;
    test.minigame->Initialize(10, false);
    // Placed away from the start on purpose, so that the 0 below can only come from the start
    // resetting the arrow.
    test.minigame->SetInitialArrowPositionByX(250);
    test.minigame->StartMinigame();
    EXPECT_FLOAT_EQ(test.ArrowX(), 0) << "starts at the smallest min";
    // At 0 the arrow is in the ×2 zone, so 10 shows as 20; at 270 it is in the ×5 zone and shows
    // 50.
    EXPECT_EQ(test.text->GetText(), "20 <sprite=0>");

    test.runtime.RunFor(0.5f);
    EXPECT_NEAR(test.ArrowX(), 150, 6);
    test.runtime.RunFor(0.4f);  // 270 by now
    EXPECT_NEAR(test.ArrowX(), 270, 6);
    EXPECT_EQ(test.text->GetText(), "50 <sprite=0>") << "refreshed within 0.1 s";
    test.runtime.RunFor(0.3f);  // at the end at 1.0 s, then back to 240
    EXPECT_NEAR(test.ArrowX(), 240, 6);
    EXPECT_TRUE(test.minigame->IsSweeping());
}

// The first press comes near 150, in the ×3 zone, and pays 10 × 3 = 30. The second finds the arrow
// in the same place but the base now 1000, and so pays 3000: a press reads the zone and the base
// anew even when nothing is sweeping.
TEST(Multiplier, StopFreezesTheArrowAndTheTextAndAFurtherPressReadsAgain) {
    MultiplierTest test;
    test.minigame->Initialize(10, false);
    test.minigame->StartMinigame();
    test.runtime.RunFor(0.5f);
    Tap(test, StopAt);
    const float stoppedAt = test.ArrowX();
    EXPECT_FLOAT_EQ(test.minigame->CurrentMultiplier, 3);
    EXPECT_EQ(test.minigame->CurrentReward(), 30);
    const std::string shown = test.text->GetText();

    test.minigame->Initialize(1000, false);  // a running text updater would show this
    test.runtime.RunFor(0.5f);
    EXPECT_FLOAT_EQ(test.ArrowX(), stoppedAt);
    EXPECT_FALSE(test.minigame->IsSweeping());
    EXPECT_EQ(test.text->GetText(), shown);

    test.stop->SetAvailable(false);  // the look never blocks the press
    Tap(test, StopAt);
    EXPECT_EQ(test.rewardClicks, 2);
    EXPECT_FLOAT_EQ(test.minigame->CurrentMultiplier, 3);
    EXPECT_EQ(test.minigame->CurrentReward(), 3000);
}

// After the restart 0.2 s bring the arrow to 300 × 0.2 = 60. Kill returns how many tweens it ended
// on the arrow, so 1 shows that the second start replaced the first sweep; it also stops the
// sweep, so it has to come last.
TEST(Multiplier, StartingAgainRestartsFromTheSmallestMinWithOneSweep) {
    MultiplierTest test;
    test.minigame->StartMinigame();
    test.runtime.RunFor(0.5f);
    test.minigame->StartMinigame();
    EXPECT_FLOAT_EQ(test.ArrowX(), 0);
    test.runtime.RunFor(0.2f);
    EXPECT_NEAR(test.ArrowX(), 60, 6) << "one sweep from the start, not two fighting";
    EXPECT_EQ(Tweening::Kill(*test.arrow), 1);
}

// A start that went ahead would move the arrow from 150 to 0 and replace the authored text.
TEST(Multiplier, AnInactiveMinigameLeavesArrowAndTextUntouched) {
    MultiplierTest test;
    test.minigame->SetInitialArrowPositionByX(150);
    test.minigame->GetGameObject().SetActive(false);
    test.minigame->StartMinigame();
    test.runtime.RunFor(0.3f);
    EXPECT_FLOAT_EQ(test.ArrowX(), 150);
    EXPECT_EQ(test.text->GetText(), "authored");
    EXPECT_FALSE(test.minigame->IsSweeping());
}

// After 0.3 s the arrow is near 90, still in the ×2 zone, so a text updater that had survived the
// disabling would show 2000 for the new base. The text stays at 20 while the sweep is still
// reported as running.
TEST(Multiplier, DisablingStopsTheTextButLeavesTheSweepToTheNextStart) {
    MultiplierTest test;
    test.minigame->Initialize(10, false);
    test.minigame->StartMinigame();
    test.minigame->GetGameObject().SetActive(false);
    test.minigame->Initialize(1000, false);
    test.minigame->GetGameObject().SetActive(true);
    test.runtime.RunFor(0.3f);
    EXPECT_EQ(test.text->GetText(), "20 <sprite=0>");
    EXPECT_TRUE(test.minigame->IsSweeping());
}

// The second call matters as much as the first: an offer without the key has to hide one shown for
// an earlier offer.
TEST(Multiplier, BonusKeyShownOnlyWhenTheOfferCarriesIt) {
    MultiplierTest test;
    test.minigame->Initialize(10, true);
    EXPECT_TRUE(test.bonusKey->ActiveSelf());
    test.minigame->Initialize(10, false);
    EXPECT_FALSE(test.bonusKey->ActiveSelf());
}

TEST(Multiplier, ZonesExtentSpansAllZonesAndIsEmptyWithout) {
    // The zones are out of order, so taking the first zone's min and the last zone's max would
    // give 100 and not 0.
    MultiplierTest three({{100, 200, 3}, {0, 100, 2}, {200, 300, 5}});
    EXPECT_FLOAT_EQ(three.minigame->GetZonesMinMaxValues().min, 0);
    EXPECT_FLOAT_EQ(three.minigame->GetZonesMinMaxValues().max, 300);
    // The empty list is passed explicitly, as leaving it out would bring in the three default
    // zones.
    MultiplierTest none(std::vector<MultiplierZone>{});
    // Without zones the extent stays inverted, with min above max. A start and a press must still
    // work with it, and the reward is the base times 1.
    EXPECT_EQ(none.minigame->GetZonesMinMaxValues().min, std::numeric_limits<float>::max());
    EXPECT_EQ(none.minigame->GetZonesMinMaxValues().max, -std::numeric_limits<float>::max());
    none.minigame->Initialize(7, false);
    none.minigame->StartMinigame();
    Tap(none, StopAt);
    EXPECT_EQ(none.minigame->CurrentReward(), 7) << "outside every zone pays ×1";
}

}  // namespace
