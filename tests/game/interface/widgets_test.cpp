// The shared widgets: currency frame, button wrapper, horizontal layout, hand pointer.
#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "game/interface/currency_frame.h"
#include "game/interface/custom_button_gui.h"
#include "game/interface/custom_horizontal_layout.h"
#include "game/interface/hand_pointer.h"
#include "tests/game/interface/interface_test_util.h"

using namespace InterfaceTest;
using namespace Shadehold::UserInterface;

namespace {

// Holds one text under a frame object. The tests read the punch from outside, through the text's
// scale and whether a tween runs on the text's transform.
class CurrencyFrameTest : public testing::Test, public Fixture {
protected:
    // The text and both punch settings go in before the first SetCurrencyCount. With a duration of
    // 0.5 s, a wait of 0.1 s lands inside a punch and a total of 0.6 s lands after its end.
    CurrencyFrameTest() {
        GameObject& object = MakeRect("Frame", canvas, {0, 0}, {100, 40}).GetGameObject();
        text = &MakeText("Count", &object.GetTransform(), {0, 0}, {100, 40});
        frame = &object.AddComponent<CurrencyFrame>();
        frame->SetCountText(text);
        frame->SetAnimDuration(0.5f);
        frame->SetAnimForce(0.3f);
    }
    float Scale() const { return text->GetTransform().LocalScale().x; }
    Text* text = nullptr;
    CurrencyFrame* frame = nullptr;
};

TEST_F(CurrencyFrameTest, ShowsPlainIntegersWithoutAnimation) {
    frame->SetCurrencyCount(0, false);
    EXPECT_EQ(text->GetText(), "0");
    frame->SetCurrencyCount(-15, false);
    EXPECT_EQ(text->GetText(), "-15");
    frame->SetCurrencyCount(1234567, false);
    EXPECT_EQ(text->GetText(), "1234567");
    // Looks for a tween before any frame has run, then again at the scale after three frames, so a
    // punch started late would show too.
    EXPECT_FALSE(Engine::Tweening::IsTweening(text->GetTransform()));
    runtime.RunFrames(3);
    EXPECT_FLOAT_EQ(Scale(), 1);
}

TEST_F(CurrencyFrameTest, AnAnimatedChangePunchesTheTextAndReturnsToItsScale) {
    frame->SetCurrencyCount(5, true);
    EXPECT_EQ(text->GetText(), "5");
    runtime.RunFor(0.1f);
    EXPECT_GT(Scale(), 1.05f);
    // Brings the total to 0.6 s, past the 0.5 s punch, so the scale must be back at exactly 1.
    runtime.RunFor(0.5f);
    EXPECT_FLOAT_EQ(Scale(), 1);
}

TEST_F(CurrencyFrameTest, QuickGainsNeverLeaveTheTextScaled) {
    frame->SetCurrencyCount(1, true);
    // The next gain arrives while the text is still scaled by the last one. A punch that took the
    // current scale as its rest scale would leave the text larger than 1 at the end.
    runtime.RunFor(0.1f);
    frame->SetCurrencyCount(2, true);
    runtime.RunFor(0.1f);
    frame->SetCurrencyCount(3, true);
    runtime.RunFor(1);
    EXPECT_FLOAT_EQ(Scale(), 1);
    EXPECT_EQ(text->GetText(), "3");
}

TEST_F(CurrencyFrameTest, DisablingKillsThePunchAndResetsTheScale) {
    frame->SetCurrencyCount(9, true);
    runtime.RunFor(0.1f);
    // Without a scale other than 1 here, the check after disabling would pass with nothing to
    // reset.
    ASSERT_NE(Scale(), 1);
    frame->SetEnabled(false);
    EXPECT_FLOAT_EQ(Scale(), 1);
    EXPECT_FALSE(Engine::Tweening::IsTweening(text->GetTransform()));
    // Only 0.4 s have passed since the punch began, so a tween that outlived the disabling would
    // still be moving the scale.
    runtime.RunFor(0.3f);
    EXPECT_FLOAT_EQ(Scale(), 1);
}

TEST(CustomButtonGUI, RelaysClicksAndInteractableChanges) {
    Fixture ui;
    GameObject& object = MakeRect("Button", ui.canvas, {0, 0}, {100, 100}).GetGameObject();
    object.AddComponent<Image>();
    Button& button = object.AddComponent<Button>();
    CustomButtonGUI& wrapper = object.AddComponent<CustomButtonGUI>();
    int clicks = 0;
    std::vector<bool> changes;
    wrapper.OnClick.Add([&] { ++clicks; });
    wrapper.OnInteractableChanged.Add([&](bool on) { changes.push_back(on); });
    EXPECT_EQ(wrapper.GetButton(), &button);

    // Press and release are queued at the same spot and taken in by one Step, which must add up to
    // one click.
    ui.In().QueuePress(0, {10, 10});
    ui.In().QueueRelease(0, {10, 10});
    ui.runtime.Step();
    EXPECT_EQ(clicks, 1);
    wrapper.SetInteractable(false);
    EXPECT_FALSE(button.Interactable());
    ui.In().QueuePress(0, {10, 10});
    ui.In().QueueRelease(0, {10, 10});
    ui.runtime.Step();
    // The same press and release reach a button that is now not interactable, so the count stays
    // at 1.
    EXPECT_EQ(clicks, 1);
    wrapper.SetInteractable(true);
    // One event per SetInteractable call, in order; neither the clicks nor the starting state add
    // an entry.
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

// A 300-wide viewport holding the content row; items are 100 x 50.
class LayoutTest : public testing::Test, public Fixture {
protected:
    // The content starts 10 wide, a width no test expects, so the widths checked below come from
    // the layout. Half of what the viewport leaves beside one item, (300 - 100) / 2, equals the
    // 100 expected as padding on each side.
    LayoutTest() {
        viewport = &MakeRect("Viewport", canvas, {0, 0}, {300, 50});
        content = &MakeRect("Content", viewport, {0, 0}, {10, 50});
        layout = &content->GetGameObject().AddComponent<CustomHorizontalLayout>();
        layout->SetParent(viewport);
        layout->SetSizeX(100);
        layout->Spacing = 20;
    }
    // x only decides the item's place in the order, as the layout overwrites it. The pivot is in
    // the middle, so an expected x is the item's left edge plus half its scaled width. The 7 in y
    // shows whether the layout leaves that axis alone.
    RectTransform& AddItem(float x) {
        RectTransform& item = MakeRect("Item", content, {0, 7}, {100, 50});
        item.SetPivot({0.5f, 0.5f});
        item.SetAnchoredPosition({x, 7});
        return item;
    }

    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    CustomHorizontalLayout* layout = nullptr;
};

TEST_F(LayoutTest, WithoutChildrenTheContentIsTheTwoPaddings) {
    // Layout is not called here: the component must lay out its content by itself within one step.
    runtime.Step();
    EXPECT_FLOAT_EQ(layout->PaddingLeft(), 100);
    EXPECT_FLOAT_EQ(layout->PaddingRight(), 100);
    EXPECT_FLOAT_EQ(content->Width(), 200);
}

TEST_F(LayoutTest, ItemsStandInWorldXOrderWithSpacingAndScaledWidths) {
    // Created as b, a, c but standing as a, b, c by x, so an order taken from the children would
    // fail.
    RectTransform& b = AddItem(500);
    RectTransform& a = AddItem(-50);
    RectTransform& c = AddItem(900);
    a.SetLocalScale({0.5f, 0.5f, 1});
    runtime.Step();
    // a: 50 wide at 100..150; b: gap 20, 170..270; c: 290..390.
    EXPECT_FLOAT_EQ(a.AnchoredPosition().x, 125);
    // Left edge plus half the width: 170 + 50 = 220 for b and 290 + 50 = 340 for c.
    EXPECT_FLOAT_EQ(b.AnchoredPosition().x, 220);
    EXPECT_FLOAT_EQ(c.AnchoredPosition().x, 340);
    EXPECT_FLOAT_EQ(a.AnchoredPosition().y, 7);
    // Left padding, a, gap, b, gap, c, right padding: 490 in all. Gaps stand only between items,
    // not next to the paddings.
    EXPECT_FLOAT_EQ(content->Width(), 100 + 50 + 20 + 100 + 20 + 100 + 100);
    EXPECT_FLOAT_EQ(content->Height(), 50);
}

TEST_F(LayoutTest, EqualWorldXKeepsChildOrder) {
    RectTransform& first = AddItem(10);
    RectTransform& second = AddItem(10);
    // A direct call places the items at once, with no step. Both start at x 10, so the sort has to
    // be stable or the two could swap.
    layout->Layout();
    EXPECT_LT(first.AnchoredPosition().x, second.AnchoredPosition().x);
}

TEST_F(LayoutTest, OnlyItemsUpToMaxItemIndexAddToTheWidth) {
    std::vector<RectTransform*> items;
    for (int i = 0; i < 5; ++i) items.push_back(&AddItem(float(i) * 10));
    // The index is inclusive: items 0, 1 and 2 count towards the width, items 3 and 4 do not.
    layout->MaxItemIndex = 2;
    runtime.Step();
    // 200 of padding, 100 for the first item and 120 for each of the next two give 540. The fifth
    // item is centred at 630, outside that width.
    EXPECT_FLOAT_EQ(content->Width(), 200 + 100 + (20 + 100) * 2);
    // All five are placed.
    EXPECT_FLOAT_EQ(items[4]->AnchoredPosition().x, 100 + 50 + 4 * 120);
}

class HandPointerTest : public testing::Test, public Fixture {
protected:
    // The start position {30, 40} differs from the swing's start on both axes, so a test can tell
    // the axis that Show resets from the one it must leave alone. The hand is hidden first, so
    // each test begins with its own Show.
    HandPointerTest() {
        rect = &MakeRect("Hand", canvas, {0, 0}, {50, 50});
        rect->SetAnchoredPosition({30, 40});
        hand = &rect->GetGameObject().AddComponent<HandPointer>();
        hand->SetStartPos(0);
        hand->SetEndPos(100);
        hand->SetDuration(1);
        hand->Hide();
    }
    RectTransform* rect = nullptr;
    HandPointer* hand = nullptr;
};

TEST_F(HandPointerTest, SwingsAlongXThereAndBackForever) {
    hand->Show();
    EXPECT_TRUE(rect->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, 0);
    // One leg takes the full duration of 1 s, so a whole swing takes 2 s: at the end after 1 s, on
    // the way back at 1.5 s, at the start again at 2 s.
    runtime.RunFor(1);
    EXPECT_NEAR(rect->AnchoredPosition().x, 100, 1e-3f);
    runtime.RunFor(0.5f);
    float back = rect->AnchoredPosition().x;
    EXPECT_GT(back, 0);
    EXPECT_LT(back, 100);
    runtime.RunFor(0.5f);
    EXPECT_NEAR(rect->AnchoredPosition().x, 0, 1e-3f);
    runtime.RunFor(3.25f);
    // 5.25 s in, more than two whole swings, the tween must still be running.
    EXPECT_TRUE(Engine::Tweening::IsTweening(*rect));
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, 40);
}

TEST_F(HandPointerTest, SwingsAlongYWhenVertical) {
    hand->SetVertical(true);
    hand->Show();
    // No frame has run yet: Show itself moves y from 40 to 0 and leaves x at 30.
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, 0);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, 30);
    runtime.RunFor(0.5f);
    // The default ease is not linear: past the middle at half time.
    EXPECT_GT(rect->AnchoredPosition().y, 50);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, 30);
}

TEST_F(HandPointerTest, HidingStopsTheSwingAndShowStartsAgainFromTheStart) {
    hand->Show();
    runtime.RunFor(0.5f);
    hand->Hide();
    EXPECT_FALSE(Engine::Tweening::IsTweening(*rect));
    // Where the hand stops is not fixed by the test, only that it stays there while hidden.
    float stopped = rect->AnchoredPosition().x;
    runtime.RunFor(0.5f);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, stopped);
    hand->Show();
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, 0);
    hand->Show();  // a second Show does not stack swings
    runtime.RunFor(1);
    EXPECT_NEAR(rect->AnchoredPosition().x, 100, 1e-3f);
}

}  // namespace
