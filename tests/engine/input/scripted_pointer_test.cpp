/*
 * Checks the planner that plays finger gestures into Input. Commands such as Press or DragTo only
 * add to a plan; each Advance() queues at most one planned step, and the runtime.Step() after it
 * makes Input take it. The pointer thus has a planned state, which later commands build on, and a
 * queued state, which Cancel() falls back to. ScriptedInput runs several such fingers in step with
 * one Runtime.
 */
#include "engine/input/scripted_pointer.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "engine/core/assert.h"
#include "engine/core/runtime.h"
#include "engine/input/scripted_input.h"

using namespace Engine;

namespace {

// A pointer event cut down to what the plans decide, so that whole frames can be compared with
// written-out lists.
struct FrameEvent {
    PointerPhase phase;
    Vector2 position;
    friend bool operator==(const FrameEvent&, const FrameEvent&) = default;
};
using Frame = std::vector<FrameEvent>;

class ScriptedPointerTest : public testing::Test {
protected:
    // Advances the finger and runs a frame, `count` times; the events Input took each frame.
    std::vector<Frame> Play(int count) {
        std::vector<Frame> frames;
        for (int i = 0; i < count; ++i) {
            // Advance has to come before Step; the other way round each event would show up one
            // frame late.
            finger.Advance();
            runtime.Step();
            Frame frame;
            for (const PointerEvent& e : input.PointerEvents()) {
                EXPECT_EQ(e.pointerId, 7);
                frame.push_back({e.phase, e.position});
            }
            frames.push_back(frame);
        }
        return frames;
    }

    Runtime runtime;
    // The order of these members matters: the input belongs to the runtime, and the finger is
    // built on the input.
    Input& input = runtime.GetService<Input>();
    ScriptedPointer finger{input, 7};
};

constexpr auto Press = PointerPhase::Press;
constexpr auto Move = PointerPhase::Move;
constexpr auto Release = PointerPhase::Release;

// One frame for the press, one for the hold, three for the drag and one for the release make 6.
// The drag covers 60 units in 3 frames, 20 in each. A seventh frame is played to show that nothing
// follows.
TEST_F(ScriptedPointerTest, EveryPlannedStepIsOneFrameOfInput) {
    finger.Press({100, 100});
    finger.Hold(1);
    finger.DragTo({100, 160}, 3);
    finger.Release();
    EXPECT_EQ(finger.PlannedFrames(), 6);
    std::vector<Frame> frames = Play(7);
    EXPECT_EQ(frames, (std::vector<Frame>{{{Press, {100, 100}}},
                                          {},
                                          {{Move, {100, 120}}},
                                          {{Move, {100, 140}}},
                                          {{Move, {100, 160}}},
                                          {{Release, {100, 160}}},
                                          {}}));
    EXPECT_TRUE(finger.Idle());
    EXPECT_TRUE(input.Pointers().empty());
}

TEST_F(ScriptedPointerTest, ATapPressesAndReleasesOnSeparateFrames) {
    finger.Tap({5, 6});
    finger.Advance();
    runtime.Step();
    ASSERT_NE(input.FindPointer(7), nullptr);
    EXPECT_TRUE(input.FindPointer(7)->pressedThisFrame);
    EXPECT_TRUE(input.FindPointer(7)->down);
    finger.Advance();
    runtime.Step();
    EXPECT_TRUE(input.FindPointer(7)->releasedThisFrame);
    EXPECT_FALSE(input.FindPointer(7)->down);
}

TEST_F(ScriptedPointerTest, CommandsGivenAheadStartFromThePlannedState) {
    finger.Press({10, 10});
    finger.DragBy({30, 0}, 1);
    finger.DragBy({0, 40}, 2);  // from (40, 10), not from where the finger is queued
    // Nothing has been advanced yet: Down(), Position() and PressPosition() already answer for the
    // end of the plan.
    EXPECT_TRUE(finger.Down());
    EXPECT_EQ(finger.Position(), Vector2(40, 50));
    EXPECT_EQ(finger.PressPosition(), Vector2(10, 10));
    EXPECT_EQ(Play(4).back(), (Frame{{Move, {40, 50}}}));
}

// The drag covers 40 units in 4 frames, so after the press and one move the finger is at (20, 10).
// The planned release and second press never reach Input, so Cancel drops them, restores the press
// position to (10, 10) and leaves a single release to play.
TEST_F(ScriptedPointerTest, CancellingReleasesAQueuedPressWhereTheFingerIs) {
    finger.Press({10, 10});
    finger.DragTo({50, 10}, 4);
    Play(2);  // down and one move: at (20, 10)
    finger.Release();
    finger.Press({90, 90});
    finger.Cancel();
    EXPECT_FALSE(finger.Down());
    EXPECT_EQ(finger.PressPosition(), Vector2(10, 10));
    EXPECT_EQ(Play(2), (std::vector<Frame>{{{Release, {20, 10}}}, {}}));

    // Nothing queued yet: the plan goes and no event follows.
    finger.Tap({1, 1});
    finger.Cancel();
    EXPECT_TRUE(finger.Idle());
    EXPECT_EQ(Play(1), (std::vector<Frame>{{}}));
}

// The handler throws so that a failed assert ends the call and EXPECT_THROW can see it. The
// handler is global, so the previous one is put back at the end.
TEST_F(ScriptedPointerTest, ImpossibleFingerMovesAssert) {
    AssertHandler previous =
        SetAssertHandler([](auto, auto, auto, int) { throw std::logic_error("assert"); });
    const std::vector<std::function<void(ScriptedPointer&)>> misuses = {
        [](ScriptedPointer& f) {
            f.MoveTo({1, 1});
        },
        [](ScriptedPointer& f) { f.Release(); },
        [](ScriptedPointer& f) {
            f.Press({0, 0}), f.Press({1, 1});
        },
        [](ScriptedPointer& f) {
            f.Press({0, 0}), f.DragTo({1, 1}, 0);
        },
    };
    for (size_t i = 0; i < misuses.size(); ++i) {
        // A new pointer for each misuse, so that a plan broken off by one throw can't affect the
        // next.
        ScriptedPointer fresh(input, 8);
        EXPECT_THROW(misuses[i](fresh), std::logic_error) << "misuse " << i;
    }
    SetAssertHandler(previous);
}

// The tap needs 2 frames and the other finger 1 + 3 = 4. After one Step, 3 remain, which is what
// RunUntilIdle returns. Idle means that no plan is left, not that all fingers are up: finger 1 is
// still down at (500, 600).
TEST(ScriptedInput, FingersPlayTogetherOneFramePerStepUntilIdle) {
    Runtime runtime;
    ScriptedInput hand(runtime);
    hand.Finger(0).Tap({10, 10});
    hand.Finger(1).Press({500, 500});
    hand.Finger(1).DragBy({0, 100}, 3);
    EXPECT_EQ(hand.Finger(1).PointerId(), ScriptedInput::FirstPointerId + 1);
    hand.Step();
    const Input& input = runtime.GetService<Input>();
    EXPECT_EQ(input.PointersDown(), 2);
    EXPECT_EQ(hand.RunUntilIdle(100), 3);
    EXPECT_TRUE(hand.Idle());
    EXPECT_EQ(input.PointersDown(), 1);
    EXPECT_EQ(input.FindPointer(ScriptedInput::FirstPointerId + 1)->position, Vector2(500, 600));
    EXPECT_EQ(hand.RunUntilIdle(100), 0);
}

}  // namespace
