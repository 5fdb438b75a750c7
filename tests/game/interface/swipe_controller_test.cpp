/*
 * Checks how SwipeController turns pointer events and an external drag into Touched, DragDelta and
 * the touch and release events. Tests queue pointer phases or call SetExternalDrag, step the
 * runtime, and then look from two sides: at what Reader recorded during the frame and at the
 * controller's fields after it. The two differ for DragDelta, which is back at zero by the time a
 * step returns, so movement has to be read from Reader. The event log shows that a touch is raised
 * once however many fingers or frames it spans.
 */
#include "game/interface/swipe_controller.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/component.h"
#include "engine/input/screen.h"
#include "tests/game/interface/interface_test_util.h"

using namespace InterfaceTest;
using namespace Shadehold::UserInterface;

namespace {

// Reads the controller in its per-frame step, as the player controller does.
class Reader : public Component {
public:
    explicit Reader(SwipeController& swipe) : _swipe(swipe) {}
    void OnUpdate() override {
        // Adds one record per step, so back() is the latest frame and the size is the number of
        // steps so far.
        deltas.push_back(_swipe.DragDelta);
        touched.push_back(_swipe.Touched);
    }
    std::vector<Vector2> deltas;
    std::vector<bool> touched;

private:
    SwipeController& _swipe;
};

// Events outlive the fixture's widgets.
struct SwipeLog {
    // Held in a base listed before Fixture. Bases are destroyed in reverse order, so a release
    // raised while the widgets are torn down still finds this vector. As a member of SwipeTest it
    // would be gone before Fixture.
    std::vector<const char*> events;
};

// A 1000 x 2000 screen covered by the swipe area.
class SwipeTest : public testing::Test, protected SwipeLog, public Fixture {
protected:
    SwipeTest() {
        Screen::SetSize(1000, 2000);
        runtime.Step();
        GameObject& area = MakeRect("Swipe", canvas, {0, 0}, {1000, 2000}).GetGameObject();
        area.AddComponent<Image>();
        swipe = &area.AddComponent<SwipeController>();
        swipe->OnTouch.Add([this] { events.push_back("touch"); });
        swipe->OnRelease.Add([this] { events.push_back("release"); });
        reader = &GameObject::Create("Reader").AddComponent<Reader>(*swipe);
    }
    // Only queues the event; it takes effect in the next step, so several calls in a row form the
    // input of one frame. Tests with a single finger leave the id at 0.
    void Queue(PointerPhase phase, Vector2 at, int id = 0) { In().QueuePointer({id, at, phase}); }

    SwipeController* swipe = nullptr;
    Reader* reader = nullptr;
};

TEST_F(SwipeTest, ADragGivesTheLastMovementAsAFractionOfTheScreenForOneFrame) {
    Queue(PointerPhase::Press, {100, 100});
    runtime.Step();
    EXPECT_TRUE(swipe->Touched);
    EXPECT_EQ(events, (std::vector<const char*>{"touch"}));
    Queue(PointerPhase::Move, {150, 100});  // past the drag threshold: the first drag
    Queue(PointerPhase::Move, {170, 140});  // only the last movement of a frame remains
    runtime.Step();
    ASSERT_EQ(reader->deltas.size(), 2u);
    // The last movement goes from (150, 100) to (170, 140), which is 20 / 1000 and 40 / 2000, or
    // 0.02 each way. The 50 of the first move is not added.
    EXPECT_FLOAT_EQ(reader->deltas.back().x, 20.0f / 1000);
    EXPECT_FLOAT_EQ(reader->deltas.back().y, 40.0f / 2000);
    // Reset in the late step, after every per-frame step.
    EXPECT_EQ(swipe->DragDelta, Vector2(0));
}

TEST_F(SwipeTest, APointerHeldStillReadsZeroWhileTouched) {
    Queue(PointerPhase::Press, {100, 100});
    runtime.Step();
    Queue(PointerPhase::Move, {200, 100});
    runtime.Step();
    EXPECT_GT(reader->deltas.back().x, 0);
    // Nothing is queued for this frame, so the 0.1 read in the frame before must not carry over,
    // while the touch goes on.
    runtime.Step();
    EXPECT_EQ(reader->deltas.back(), Vector2(0));
    EXPECT_TRUE(reader->touched.back());
}

TEST_F(SwipeTest, ASecondFingerChangesNothingAndLiftingEitherReleases) {
    Queue(PointerPhase::Press, {100, 100}, 0);
    runtime.Step();
    Queue(PointerPhase::Press, {800, 800}, 1);
    runtime.Step();
    EXPECT_EQ(events, (std::vector<const char*>{"touch"}));
    // Finger 0 is still down, yet lifting finger 1 ends the touch. Its own release later finds
    // nothing left to end.
    Queue(PointerPhase::Release, {800, 800}, 1);
    runtime.Step();
    EXPECT_FALSE(swipe->Touched);
    EXPECT_EQ(events, (std::vector<const char*>{"touch", "release"}));
    Queue(PointerPhase::Release, {100, 100}, 0);  // already released: ignored
    runtime.Step();
    EXPECT_EQ(events, (std::vector<const char*>{"touch", "release"}));
}

TEST_F(SwipeTest, DisablingClearsTheStateWithoutEvents) {
    Queue(PointerPhase::Press, {100, 100});
    Queue(PointerPhase::Move, {200, 100});
    runtime.Step();
    // Written by hand because the step has already set the delta back to zero. Without this the
    // check below would pass even if disabling cleared nothing.
    swipe->DragDelta = {0.5f, 0.5f};
    swipe->SetEnabled(false);
    EXPECT_FALSE(swipe->Touched);
    EXPECT_EQ(swipe->DragDelta, Vector2(0));
    EXPECT_EQ(events, (std::vector<const char*>{"touch"}));
}

TEST_F(SwipeTest, AnExternalDragTouchesAndDragsLikeAFinger) {
    swipe->SetExternalDrag(true, {50, -100});
    runtime.Step();
    EXPECT_EQ(events, (std::vector<const char*>{"touch"}));
    EXPECT_TRUE(reader->touched.back());
    // The movement is given in pixels and keeps its sign: 50 / 1000 = 0.05 and -100 / 2000 =
    // -0.05.
    EXPECT_FLOAT_EQ(reader->deltas.back().x, 50.0f / 1000);
    EXPECT_FLOAT_EQ(reader->deltas.back().y, -100.0f / 2000);
    swipe->SetExternalDrag(true, {0, 0});
    runtime.Step();
    EXPECT_EQ(reader->deltas.back(), Vector2(0));
    EXPECT_EQ(events.size(), 1u) << "held on: no second touch";
    swipe->SetExternalDrag(false, {0, 0});
    // Ending the external drag releases at once, before the next step.
    EXPECT_FALSE(swipe->Touched);
    EXPECT_EQ(events, (std::vector<const char*>{"touch", "release"}));
}

TEST_F(SwipeTest, AFingerAndTheExternalDragDoNotShare) {
    // First half: the external drag holds the touch, so the finger's press and release must pass
    // without any event.
    swipe->SetExternalDrag(true, {10, 0});
    Queue(PointerPhase::Press, {100, 100});
    runtime.Step();
    Queue(PointerPhase::Release, {100, 100});
    runtime.Step();
    EXPECT_TRUE(swipe->Touched) << "the finger that came second does not release it";
    swipe->SetExternalDrag(false, {0, 0});
    // Second half, the other way round: the finger now holds the touch, and an external drag is
    // started and ended on top of it.
    Queue(PointerPhase::Press, {100, 100});
    runtime.Step();
    swipe->SetExternalDrag(true, {500, 0});
    swipe->SetExternalDrag(false, {0, 0});
    EXPECT_TRUE(swipe->Touched) << "the external drag leaves the finger's touch alone";
    // The 500 pixels would read as 0.5 if the refused drag had left its movement behind.
    EXPECT_EQ(swipe->DragDelta, Vector2(0));
    // The first pair comes from the external drag and the last touch from the finger; neither
    // refused attempt added an event.
    EXPECT_EQ(events, (std::vector<const char*>{"touch", "release", "touch"}));
}

}  // namespace
