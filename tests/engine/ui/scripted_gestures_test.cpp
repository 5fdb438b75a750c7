/*
 * Drives scripted fingers through taps, joystick pushes and swipes, and checks what the widgets
 * under them receive. A gesture call returns false when the finger could not reach the widget;
 * after an accepted one, the test steps the hand frame by frame and looks at clicks, joystick
 * state and recorded drags. The widgets overlap on purpose, so the press count of the swipe area
 * shows whether a touch went to the wrong one.
 */
#include "engine/ui/scripted_gestures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/scripted_input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/joystick.h"
#include "tests/engine/ui/ui_test_util.h"

using namespace UiTest;

namespace {

// Sums the drags that reach an area, per frame, as a camera control would read them.
class DragRecorder : public Component, public IPointerDownHandler, public IDragHandler {
public:
    void OnPointerDown(PointerEventData&) override { ++presses; }
    // Adds up instead of assigning, so several drag events within one frame count together.
    void OnDrag(PointerEventData& data) override { frameDelta += data.delta; }
    // Closes the frame's sum and starts the next at zero, which gives one entry per update; a
    // frame without a drag is stored as a zero.
    void OnUpdate() override {
        frameDeltas.push_back(frameDelta);
        frameDelta = Vector2(0);
    }
    int presses = 0;
    Vector2 frameDelta{0};
    std::vector<Vector2> frameDeltas;
};

// Outlive the widgets: the joystick lets go (and notifies) when the runtime tears it down.
struct GestureLog {
    int clicks = 0;
    // In the order of the calls: true when the joystick is taken, false when it is let go.
    std::vector<bool> interactions;
};

// The 1080 x 1920 screen: a swipe area under everything, a 400 x 400 joystick area at the
// bottom left with a 200-pixel ring at its centre, a button at the bottom right.
class ScriptedGesturesTest : public testing::Test, protected GestureLog, public UiFixture {
protected:
    // The creation order matters: the swipe area comes first and so lies under the joystick area
    // and the button, which take the touches where they overlap it.
    ScriptedGesturesTest() {
        Image& swipeArea = MakeImage("Swipe", Root(), {0, 0}, {1080, 1920});
        swipe = swipeArea.Rect();
        drags = &swipeArea.GetGameObject().AddComponent<DragRecorder>();

        Image& area = MakeImage("Joystick", Root(), {0, 0}, {400, 400});
        RectTransform& ring = MakeRect("Ring", area.Rect(), {0, 0}, {200, 200});
        // The pivot moves to the middle so that the position (200, 200) is the ring's centre. With
        // the corner pivot from MakeRect the ring would cover 200 to 400 and sit off centre.
        ring.SetPivot({0.5f, 0.5f});
        ring.SetAnchoredPosition({200, 200});
        joystick = &area.GetGameObject().AddComponent<Joystick>();
        joystick->SetBackground(&ring);
        // The callback writes into a base that is listed before UiFixture. Bases are destroyed in
        // reverse order, so the log is still there when the runtime goes.
        joystick->OnInteraction.Add([this](bool on) { interactions.push_back(on); });

        Image& buttonImage = MakeImage("Button", Root(), {700, 100}, {200, 100});
        button = &buttonImage.GetGameObject().AddComponent<Button>();
        button->OnClick.Add([this] { ++clicks; });
    }
    void ExpectDirection(Vector2 expected) {
        EXPECT_NEAR(joystick->Horizontal(), expected.x, 1e-4f);
        EXPECT_NEAR(joystick->Vertical(), expected.y, 1e-4f);
    }

    // Bases are built before members, so the runtime already exists here. The finger below refers
    // into the hand and must stay declared after it.
    ScriptedInput hand{runtime};
    ScriptedPointer& finger = hand.Finger(0);
    RectTransform* swipe = nullptr;
    DragRecorder* drags = nullptr;
    Joystick* joystick = nullptr;
    Button* button = nullptr;
};

// The first step delivers the press and the second the release, which is when the click comes. The
// extra frames show that it does not repeat, and the swipe area beneath sees no press.
TEST_F(ScriptedGesturesTest, ATapClicksTheButtonOnceOnTheReleaseFrame) {
    ASSERT_TRUE(TapButton(finger, *button));
    hand.Step();
    EXPECT_EQ(clicks, 0);
    hand.Step();
    EXPECT_EQ(clicks, 1);
    hand.RunFrames(3);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(drags->presses, 0);
}

// Ways a button can be out of a finger's reach.
struct Hiding {
    const char* name;
    // A plain function pointer, so the cases can only use lambdas without captures; whatever they
    // need comes in through the two parameters.
    void (*hide)(Button&, Transform* root);
};
class UnreachableButtonTest : public ScriptedGesturesTest,
                              public testing::WithParamInterface<Hiding> {};

// A refusal must leave nothing behind: the finger stays idle and no pointer event turns up in the
// input, even after further frames.
TEST_P(UnreachableButtonTest, IsRefusedAndNotClicked) {
    GetParam().hide(*button, Root());
    EXPECT_FALSE(TapButton(finger, *button));
    EXPECT_TRUE(finger.Idle());
    hand.RunFrames(2);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(runtime.GetService<Input>().PointerEvents().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Hidden, UnreachableButtonTest,
    testing::Values(Hiding{"CoveredAtItsCentre",
                           [](Button&, Transform* root) {
                               // The button spans (700, 100) to (900, 200), so its centre is (800,
                               // 150). The cover spans (790, 140) to (810, 160) and hides just
                               // that spot; the rest of the button stays open, yet the tap is
                               // refused.
                               MakeImage("Cover", root, {790, 140}, {20, 20});
                           }},
                    Hiding{"Inactive",
                           [](Button& b, Transform*) { b.GetGameObject().SetActive(false); }},
                    Hiding{"Disabled", [](Button& b, Transform*) { b.SetEnabled(false); }},
                    Hiding{"NotBlockingRaycasts",
                           [](Button& b, Transform*) {
                               b.GetGameObject().AddComponent<CanvasGroup>().SetBlocksRaycasts(
                                   false);
                           }}),
    [](const testing::TestParamInfo<Hiding>& info) { return std::string(info.param.name); });

// The length of the direction does not count: (0, 2) with a deflection of 0.5 reads as (0, 0.5).
TEST_F(ScriptedGesturesTest, AHeldJoystickReadsTheDeflectionUntilLetGo) {
    ASSERT_TRUE(PushJoystick(finger, *joystick, {0, 2}, 0.5f));
    hand.Step();  // the press at the ring's centre
    EXPECT_EQ(interactions, (std::vector<bool>{true}));
    ExpectDirection({0, 0});
    hand.Step();
    ExpectDirection({0, 0.5f});
    hand.RunFrames(10);  // held: no event, the direction stays
    ExpectDirection({0, 0.5f});
    EXPECT_TRUE(joystick->IsHeld());

    // The finger is still down, so this push only moves it: one step is enough, and no second true
    // is logged. The direction (-1, -1) is normalized to about -0.707 on both axes.
    ASSERT_TRUE(PushJoystick(finger, *joystick, {-1, -1}, 1));
    hand.Step();
    ExpectDirection({-0.70710678f, -0.70710678f});
    finger.Release();
    hand.Step();
    EXPECT_EQ(interactions, (std::vector<bool>{true, false}));
    ExpectDirection({0, 0});
    EXPECT_EQ(drags->presses, 0);
}

// The same deflection must read the same at both canvas scales. (3, 4) has length 5 and gives
// (0.6, 0.8), with the deflection of 2 capped at 1; a zero direction gives zero and not a division
// by zero.
TEST_F(ScriptedGesturesTest, TheDeflectionIsMeasuredOnTheRingAsTheScreenShowsIt) {
    struct Case {
        float scale;
        Vector2 direction;
        float deflection;
        Vector2 expected;
    };
    // Scale 0.5 keeps the ring's centre inside the (smaller) touch area.
    const Case cases[] = {
        {1, {1, 0}, 0.25f, {0.25f, 0}}, {0.5f, {1, 0}, 0.25f, {0.25f, 0}},
        {0.5f, {0, -3}, 1, {0, -1}},    {1, {3, 4}, 2, {0.6f, 0.8f}},
        {1, {0, 0}, 1, {0, 0}},
    };
    for (const Case& c : cases) {
        canvas->SetScaleFactor(c.scale);
        ASSERT_TRUE(PushJoystick(finger, *joystick, c.direction, c.deflection));
        hand.RunUntilIdle(5);
        ExpectDirection(c.expected);
        // Lets go and steps before the scale changes, so the next case begins with a fresh press.
        finger.Release();
        hand.Step();
    }
}

// Fractions count against the 1080 x 1920 screen: 0.1 * 1080 over 4 frames is 27 pixels a frame,
// and -0.05 * 1920 over 4 is -24.
TEST_F(ScriptedGesturesTest, ASwipeDragsByTheFractionOfTheScreenOverItsFrames) {
    ASSERT_TRUE(Swipe(finger, *swipe, {.by = {0.1f, -0.05f}, .frames = 4}));
    hand.RunUntilIdle(10);
    hand.Step();
    ASSERT_EQ(drags->presses, 1);
    // Frames: press, four moves of (27, -24), release, one more.
    std::vector<Vector2> moved(drags->frameDeltas.end() - 6, drags->frameDeltas.end() - 2);
    // The slice is counted from the back, leaving out the release frame and the extra one, so it
    // does not depend on how many frames were recorded before the moves.
    for (Vector2 delta : moved) {
        EXPECT_NEAR(delta.x, 27, 1e-3f);
        EXPECT_NEAR(delta.y, -24, 1e-3f);
    }
    EXPECT_EQ(drags->frameDeltas.back(), Vector2(0));
    EXPECT_TRUE(runtime.GetService<Input>().Pointers().empty());
}

// The start point works out at (108, 96), which lies inside the 400 x 400 joystick area.
TEST_F(ScriptedGesturesTest, ASwipeRefusesAStartPointCoveredByAnotherWidget) {
    EXPECT_FALSE(Swipe(finger, *swipe, {.by = {0.1f, 0}, .from = {0.1f, 0.05f}}));
    EXPECT_TRUE(finger.Idle());
}

TEST_F(ScriptedGesturesTest, TwoFingersHoldTheJoystickAndSwipeAtOnce) {
    ScriptedPointer& thumb = hand.Finger(1);
    ASSERT_TRUE(PushJoystick(finger, *joystick, {1, 0}, 0.8f));
    // Without the release the thumb stays down, so the second swipe carries on the same press and
    // the count of presses remains 1.
    ASSERT_TRUE(Swipe(thumb, *swipe, {.by = {0, 0.1f}, .frames = 3, .release = false}));
    hand.RunUntilIdle(10);
    ExpectDirection({0.8f, 0});
    ASSERT_TRUE(Swipe(thumb, *swipe, {.by = {-0.1f, 0}, .frames = 2}));
    hand.RunUntilIdle(10);
    hand.Step();
    ExpectDirection({0.8f, 0});
    EXPECT_EQ(drags->presses, 1);
    // Only the totals matter here: -0.1 * 1080 = -108 across and 0.1 * 1920 = 192 up, however they
    // are split over the frames.
    Vector2 total(0);
    for (Vector2 delta : drags->frameDeltas) total += delta;
    EXPECT_NEAR(total.x, -108, 1e-3f);
    EXPECT_NEAR(total.y, 192, 1e-3f);
    EXPECT_EQ(interactions, (std::vector<bool>{true}));
    finger.Release();
    hand.Step();
    EXPECT_EQ(interactions, (std::vector<bool>{true, false}));
}

}  // namespace
