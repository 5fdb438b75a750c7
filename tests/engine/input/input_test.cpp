/*
 * Checks how Input turns queued device events into per-frame state. Queue calls only store; the
 * next runtime.Step() takes what was stored, and the getters then report it. Pressed and released
 * flags, events, typed text and mouse motion last for that one frame, while held state, positions
 * and stick values carry on until something changes them. Each test therefore queues, steps and
 * then reads, often stepping again to see what has gone.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/input/screen.h"

using namespace Engine;

namespace {

class InputTest : public testing::Test {
protected:
    Input& In() { return runtime.GetService<Input>(); }
    Runtime runtime;
};

TEST_F(InputTest, QueuedEventsCountInTheNextFrameOnly) {
    In().QueuePress(0, {10, 20});
    EXPECT_FALSE(In().PrimaryPointerPressed());
    runtime.Step();
    EXPECT_TRUE(In().PrimaryPointerPressed());
    EXPECT_TRUE(In().PrimaryPointerHeld());
    EXPECT_EQ(In().PrimaryPointerPosition(), Vector2(10, 20));
    ASSERT_EQ(In().PointerEvents().size(), 1u);
    runtime.Step();
    EXPECT_FALSE(In().PrimaryPointerPressed());
    EXPECT_TRUE(In().PrimaryPointerHeld());
    EXPECT_TRUE(In().PointerEvents().empty());
    // A move and a release in the same frame both stay in the event list, and the position ends at
    // the later one, (35, 45).
    In().QueueMove(0, {30, 40});
    In().QueueRelease(0, {35, 45});
    runtime.Step();
    EXPECT_TRUE(In().PrimaryPointerReleased());
    EXPECT_FALSE(In().PrimaryPointerHeld());
    EXPECT_EQ(In().PrimaryPointerPosition(), Vector2(35, 45));
    EXPECT_EQ(In().PointerEvents().size(), 2u);
    runtime.Step();
    // A lifted pointer stays listed during the frame of its release, so that the release can be
    // read, and is gone one frame later.
    EXPECT_TRUE(In().Pointers().empty());
}

// Primary goes by the order of pressing, not by the id. When finger 3 lifts, the role is not
// passed on to finger 4, nor does finger 5 get it while finger 4 is still down.
TEST_F(InputTest, OnlyTheFirstFingerDownIsPrimary) {
    In().QueuePress(3, {1, 1});
    In().QueuePress(4, {2, 2});
    runtime.Step();
    ASSERT_NE(In().FindPointer(4), nullptr);
    EXPECT_TRUE(In().FindPointer(3)->primary);
    EXPECT_FALSE(In().FindPointer(4)->primary);
    EXPECT_EQ(In().PointersDown(), 2);
    In().QueueRelease(3, {1, 1});
    runtime.Step();
    EXPECT_TRUE(In().PrimaryPointerReleased());
    In().QueuePress(5, {3, 3});  // finger 4 is still down
    runtime.Step();
    EXPECT_FALSE(In().PrimaryPointerPressed());
}

// Of the four queued events only the first press gets through. The second press must not move the
// finger either, so its position stays (1, 1).
TEST_F(InputTest, InconsistentPointerEventsAreDropped) {
    In().QueueRelease(0, {1, 1});              // never pressed
    In().QueueMove(MousePointerId, {50, 60});  // hover: position only
    In().QueuePress(0, {1, 1});
    In().QueuePress(0, {2, 2});  // already down
    runtime.Step();
    ASSERT_EQ(In().PointerEvents().size(), 1u);
    EXPECT_EQ(In().PointerEvents()[0].phase, PointerPhase::Press);
    EXPECT_EQ(In().FindPointer(0)->position, Vector2(1, 1));
}

TEST_F(InputTest, KeysArePressedHeldAndReleasedPerFrame) {
    In().QueueKey(Key::A, true);
    runtime.Step();
    EXPECT_TRUE(In().KeyPressed(Key::A));
    EXPECT_TRUE(In().KeyHeld(Key::A));
    runtime.Step();
    EXPECT_FALSE(In().KeyPressed(Key::A));
    EXPECT_TRUE(In().KeyHeld(Key::A));
    In().QueueKey(Key::A, false);
    In().QueueKey(Key::Return, true);
    In().QueueKey(Key::Return, false);
    runtime.Step();
    EXPECT_TRUE(In().KeyReleased(Key::A));
    EXPECT_FALSE(In().KeyHeld(Key::A));
    // A tap within one frame is both pressed and released, and not held.
    EXPECT_TRUE(In().KeyPressed(Key::Return));
    EXPECT_TRUE(In().KeyReleased(Key::Return));
    EXPECT_FALSE(In().KeyHeld(Key::Return));
}

TEST_F(InputTest, TypedTextLastsOneFrame) {
    In().QueueText("he");
    In().QueueText("llo");
    runtime.Step();
    EXPECT_EQ(In().TextTyped(), "hello");
    runtime.Step();
    EXPECT_EQ(In().TextTyped(), "");
}

// Motions queued between two steps are summed: 3 + 4 = 7 and -2 + 1 = -1. A frame without motion
// reads zero, not the last value.
TEST_F(InputTest, MouseMotionAddsUpOverAFrameAndTheRightButtonIsTracked) {
    In().QueueMouseMotion({3, -2});
    In().QueueMouseMotion({4, 1});
    In().QueueMouseButton(MouseButton::Right, true);
    runtime.Step();
    EXPECT_EQ(In().MouseMotion(), Vector2(7, -1));
    EXPECT_TRUE(In().MouseButtonPressed(MouseButton::Right));
    EXPECT_FALSE(In().MouseButtonHeld(MouseButton::Middle));
    EXPECT_TRUE(In().PointerEvents().empty()) << "the right button is no pointer";
    runtime.Step();
    EXPECT_EQ(In().MouseMotion(), Vector2(0));
    EXPECT_FALSE(In().MouseButtonPressed(MouseButton::Right));
    EXPECT_TRUE(In().MouseButtonHeld(MouseButton::Right));
    In().QueueMouseButton(MouseButton::Right, false);
    runtime.Step();
    EXPECT_TRUE(In().MouseButtonReleased(MouseButton::Right));
    EXPECT_FALSE(In().MouseButtonHeld(MouseButton::Right));
}

TEST_F(InputTest, TheGamepadChangesCountInTheNextFrame) {
    // The queue is a separate Gamepad object from the one In().Gamepad() returns, which is why the
    // pad still reads as disconnected before the step.
    Gamepad& pad = In().GamepadQueue();
    pad.QueueConnected(true);
    pad.QueueAxis(GamepadAxis::LeftX, 0.5f);
    // Out-of-range values are limited by the kind of axis: a stick to -1..1, so -2 reads -1, and a
    // trigger to 0..1, so -0.5 reads 0.
    pad.QueueAxis(GamepadAxis::RightY, -2.0f);
    pad.QueueAxis(GamepadAxis::LeftTrigger, -0.5f);
    pad.QueueButton(GamepadButton::A, true);
    EXPECT_FALSE(In().Gamepad().Connected());
    runtime.Step();
    const Gamepad& state = In().Gamepad();
    EXPECT_TRUE(state.Connected());
    EXPECT_EQ(state.LeftStick(), Vector2(0.5f, 0));
    EXPECT_EQ(state.RightStick(), Vector2(0, -1)) << "clamped";
    EXPECT_EQ(state.Axis(GamepadAxis::LeftTrigger), 0) << "a trigger reads 0..1";
    EXPECT_TRUE(state.ButtonPressed(GamepadButton::A));
    runtime.Step();
    EXPECT_FALSE(state.ButtonPressed(GamepadButton::A));
    EXPECT_TRUE(state.ButtonHeld(GamepadButton::A));
    EXPECT_EQ(state.LeftStick(), Vector2(0.5f, 0)) << "an axis keeps its value";
}

// No button-up event is queued here: the disconnect alone has to release the button and centre the
// stick, or both would stay stuck as they were.
TEST_F(InputTest, AGamepadGoneLetsItsButtonsGoAndCentresItsSticks) {
    Gamepad& pad = In().GamepadQueue();
    pad.QueueConnected(true);
    pad.QueueAxis(GamepadAxis::LeftY, 1);
    pad.QueueButton(GamepadButton::DPadUp, true);
    runtime.Step();
    pad.QueueConnected(false);
    runtime.Step();
    const Gamepad& state = In().Gamepad();
    EXPECT_FALSE(state.Connected());
    EXPECT_TRUE(state.ButtonReleased(GamepadButton::DPadUp));
    EXPECT_FALSE(state.ButtonHeld(GamepadButton::DPadUp));
    EXPECT_EQ(state.LeftStick(), Vector2(0));
}

TEST_F(InputTest, TheScreenIsPortraitByDefaultAndSettable) {
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 1920);
    // A side of 0 is raised to 1, so the size never becomes empty.
    Screen::SetSize(1920, 0);
    EXPECT_EQ(Screen::Size(), Vector2(1920, 1));
}

}  // namespace
