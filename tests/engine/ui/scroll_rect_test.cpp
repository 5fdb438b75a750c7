/*
 * Checks how a horizontal scroll view moves its content under drags, releases, written velocities
 * and normalized positions. The content is 600 wide in a viewport of 200, so 400 is hidden and the
 * content's x runs from 0 at the start to -400 at the end. The drag helper leaves the finger down,
 * so a test can look at the dragging state before it releases. Tests that need exact positions
 * switch inertia off first.
 */
#include "engine/ui/scroll_rect.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/rect_mask.h"
#include "tests/engine/ui/ui_test_util.h"

using namespace UiTest;

namespace {

// A 200 x 100 viewport at the screen's corner holding a 600 x 100 content row.
class ScrollRectTest : public testing::Test, public UiFixture {
protected:
    ScrollRectTest() {
        Image& viewportImage = MakeImage("Viewport", Root(), {0, 0}, {200, 100});
        viewport = viewportImage.Rect();
        viewport->GetGameObject().AddComponent<RectMask>();
        content = &MakeRect("Content", viewport, {0, 0}, {600, 100});
        scroll = &viewport->GetGameObject().AddComponent<ScrollRect>();
        scroll->SetContent(content);
        scroll->OnDragBegin.Add([this] { events.push_back("begin"); });
        scroll->OnDragEnd.Add([this] { events.push_back("end"); });
    }
    float X() const { return content->AnchoredPosition().x; }
    // Presses at `from`, passes the drag threshold, then moves by `by` in `steps` frames.
    void Drag(Vector2 from, float by, int steps = 1) {
        Press(from);
        // These 20 pixels only start the drag and do not move the content: from x = 150 with `by`
        // = -50 the finger goes to 130 and then 80, and the content ends at -50, not -70.
        Vector2 at = from + Vector2(by > 0 ? 20.0f : -20.0f, 0);
        Move(at);
        // Each position is worked out from the start instead of from the last one, so rounding
        // does not build up and the final move lands on the full distance.
        for (int i = 1; i <= steps; ++i) Move(at + Vector2(by * float(i) / float(steps), 0));
    }

    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<const char*> events;
};

TEST_F(ScrollRectTest, TheContentFollowsTheDragAndNotifiesBeginAndEnd) {
    scroll->SetInertia(false);
    Drag({150, 50}, -50);
    EXPECT_TRUE(scroll->IsDragging());
    EXPECT_NEAR(X(), -50, 1e-3f);
    EXPECT_EQ(events, (std::vector<const char*>{"begin"}));
    Release({80, 50});
    EXPECT_FALSE(scroll->IsDragging());
    EXPECT_EQ(events, (std::vector<const char*>{"begin", "end"}));
    runtime.RunFrames(10);
    EXPECT_NEAR(X(), -50, 1e-3f);
}

// Pulling right from the start leaves the content at 0. Pulling left by 1000 stops it at 200 - 600
// = -400, where its right edge meets the viewport's.
TEST_F(ScrollRectTest, ClampedMovementStaysWithinTheContent) {
    scroll->SetMovement(MovementType::Clamped);
    scroll->SetInertia(false);
    Drag({20, 50}, 80);
    EXPECT_NEAR(X(), 0, 1e-3f);
    Release({120, 50});
    Drag({190, 50}, -1000, 4);
    EXPECT_NEAR(X(), -400, 1e-3f);
    Release({0, 50});
}

// Past the edge the content follows by less than the finger's 100 pixels. After the release it is
// still on its way back one frame later and within half a pixel of the edge after a second.
TEST_F(ScrollRectTest, ElasticMovementResistsPastTheEdgeAndSpringsBack) {
    scroll->SetInertia(false);
    Drag({20, 50}, 100);
    float pulled = X();
    EXPECT_GT(pulled, 10);
    EXPECT_LT(pulled, 100);
    // A second finger dragging the view changes nothing.
    In().QueuePress(1, {10, 10});
    runtime.Step();
    Move({60, 10}, 1);
    Release({60, 10}, 1);
    EXPECT_TRUE(scroll->IsDragging());
    EXPECT_NEAR(X(), pulled, 1e-3f);
    Release({140, 50});
    runtime.Step();
    EXPECT_LT(X(), pulled);
    EXPECT_GT(X(), 0);
    runtime.RunFor(1);
    EXPECT_NEAR(X(), 0, 0.5f);
}

// Dragging left makes the velocity negative, so a decaying one grows towards zero. In the end it
// must be exactly zero, with the content not past -400 beyond the tolerance.
TEST_F(ScrollRectTest, InertiaCarriesTheContentOnAndDecays) {
    Drag({190, 50}, -100, 5);
    Vector2 velocity = scroll->Velocity();
    EXPECT_LT(velocity.x, -100);
    Release({70, 50});
    float released = X();
    runtime.Step();
    float first = released - X();
    EXPECT_GT(first, 0);
    runtime.Step();
    // The distance since the release covers both frames; taking off the first frame's part leaves
    // the second's.
    EXPECT_LT(released - X() - first, first);  // the second frame moves less
    EXPECT_GT(scroll->Velocity().x, velocity.x);
    runtime.RunFor(5);
    EXPECT_EQ(scroll->Velocity(), Vector2(0));
    EXPECT_GE(X(), -400 - 0.5f);
}

// The same drag as in the inertia test, so the switch alone makes the difference.
TEST_F(ScrollRectTest, WithoutInertiaTheContentStopsOnRelease) {
    scroll->SetInertia(false);
    Drag({190, 50}, -100, 5);
    Release({70, 50});
    float released = X();
    runtime.RunFrames(5);
    EXPECT_FLOAT_EQ(X(), released);
}

// No finger is involved: the velocity alone moves the content on the next step, until StopMovement
// ends it.
TEST_F(ScrollRectTest, AWrittenVelocityMovesTheContent) {
    scroll->SetVelocity({-300, 0});
    runtime.Step();
    EXPECT_LT(X(), -3);
    scroll->StopMovement();
    float stopped = X();
    runtime.Step();
    EXPECT_FLOAT_EQ(X(), stopped);
}

// The position is a fraction of the hidden 400, so 0.5 puts the content at -200 and 1 at -400.
TEST_F(ScrollRectTest, NormalizedPositionMapsTheHiddenLength) {
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0, 1e-4f);
    scroll->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_NEAR(X(), -200, 1e-3f);
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.5f, 1e-4f);
    scroll->SetHorizontalNormalizedPosition(1);
    EXPECT_NEAR(X(), -400, 1e-3f);
    std::vector<Vector2> changes;
    scroll->OnValueChanged.Add([&](Vector2 v) { changes.push_back(v); });
    runtime.Step();
    runtime.Step();
    scroll->SetHorizontalNormalizedPosition(0);
    runtime.Step();
    // Only the last value is checked, so the number of notifications before it is left open.
    ASSERT_FALSE(changes.empty());
    EXPECT_NEAR(changes.back().x, 0, 1e-4f);
}

// The finger travels 70 pixels upwards, well past what starts a drag elsewhere, and neither axis
// may move.
TEST_F(ScrollRectTest, VerticalDragsDoNotMoveAHorizontalView) {
    Press({100, 20});
    Move({100, 60});
    Move({100, 90});
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 1e-3f);
    EXPECT_NEAR(X(), 0, 1e-3f);
}

}  // namespace
