/*
 * Checks the joystick movers first as plain formulas and then in a running scene. The formula
 * tests feed numbers to static functions: stick to direction and yaw, the next position of the
 * kinematic mover, and the next velocity and spin of the physical one. The scene tests put a mover
 * and a body on a ball, hold the stick with a scripted finger, and watch the ball start, keep its
 * speed and stop on release.
 */
#include "game/framework_template/joystick_mover.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/input/scripted_input.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/joystick.h"
#include "engine/ui/scripted_gestures.h"
#include "game/framework_template/move_by_joystic_controller.h"
#include "game/framework_template/move_by_physics_joystic_controller.h"
#include "tests/engine/ui/ui_test_util.h"

namespace {

using namespace UiTest;
using Brightkit::JoystickMover;
using Brightkit::MoveByJoysticController;
using Brightkit::MoveByPhysicsJoysticController;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

float Yaw(Quaternion rotation) {
    return Math::EulerAngles(rotation).y;
}

// Yaw grows from +z towards +x and is read as a positive angle, so full left is 270 and not -90. A
// centred stick gives no direction and a yaw of 0.
TEST(JoystickMoverFormulaTest, TheStickGivesTheDirectionAndTheYaw) {
    struct Case {
        Vector2 stick;
        Vector3 direction;
        float yaw;
    };
    for (const Case& c : std::vector<Case>{{{0, 1}, {0, 0, 1}, 0},
                                           {{1, 0}, {1, 0, 0}, 90},
                                           {{0, -1}, {0, 0, -1}, 180},
                                           {{-1, 0}, {-1, 0, 0}, 270},
                                           {{0, 0}, {0, 0, 0}, 0}}) {
        ExpectNear(JoystickMover::Direction(c.stick.x, c.stick.y), c.direction);
        EXPECT_NEAR(Yaw(JoystickMover::TargetRotation(c.stick.x, c.stick.y)), c.yaw, 1e-3f)
            << c.stick.x << "," << c.stick.y;
    }
}

TEST(JoystickMoverFormulaTest, TheKinematicStepIsEasedInOverTheFirstSecond) {
    struct Case {
        float timeSinceStart;
        Vector3 expected;
    };
    // From (1, 0, 0) heading +z at 5 units/s with a 0.02 s step: the full step is 0.1.
    for (const Case& c : std::vector<Case>{
             {0, {1, 0, 0}}, {0.5f, {1, 0, 0.05f}}, {1, {1, 0, 0.1f}}, {30, {1, 0, 0.1f}}}) {
        ExpectNear(
            MoveByJoysticController::NextPosition({1, 0, 0}, {0, 0, 1}, 5, 0.02f, c.timeSinceStart),
            c.expected);
    }
}

// Only x and z count towards the speed, so (3, 0, 3) is about 4.24 and gets smoothed, while (4, 0,
// 3) is exactly 5 and passes through unchanged.
TEST(JoystickMoverFormulaTest, ThePhysicalStepSmoothsOnlyWhileSlowerThanTheSpeed) {
    struct Case {
        Vector3 velocity;
        bool smoothed;
    };
    for (const Case& c : std::vector<Case>{{{0, 0, 0}, true},
                                           {{0, -30, 3.9f}, true},  // falling does not count
                                           {{3, 0, 3}, true},       // 4.24 < 5
                                           {{4, 0, 3}, false},      // exactly 5
                                           {{0, 0, 9}, false}}) {
        Vector3 ref(0);
        const Vector3 next = MoveByPhysicsJoysticController::NextVelocity(c.velocity, {0, 0, 1}, 5,
                                                                          ref, 0.2f, 0.02f);
        // SmoothDamp keeps its state in the reference argument, so the expected value needs its
        // own, also starting from zero. The target has y = 0, so smoothing slows a fall as well.
        Vector3 expectedRef(0);
        const Vector3 expected =
            c.smoothed ? Math::SmoothDamp(c.velocity, {0, 0, 5}, expectedRef, 0.2f, 0.02f)
                       : c.velocity;
        ExpectNear(next, expected);
        ExpectNear(ref, expectedRef);
        EXPECT_EQ(next != c.velocity, c.smoothed) << c.velocity.z;
    }
}

// 90 degrees is about 1.571 radians; nine tenths of it over 0.1 s is about 14.14 radians per
// second. From 350 to 10 the spin takes the short way, +20 degrees and not -340.
TEST(JoystickMoverFormulaTest, TheSpinCoversNineTenthsOfTheTurnOverTheInterval) {
    struct Case {
        float fromYaw;
        float toYaw;
        float expectedYawRate;  // radians per second about +y
    };
    for (const Case& c : std::vector<Case>{{0, 90, 0.9f * Math::Deg2Rad * 90 / 0.1f},
                                           {90, 0, -0.9f * Math::Deg2Rad * 90 / 0.1f},
                                           {350, 10, 0.9f * Math::Deg2Rad * 20 / 0.1f},
                                           {0, 0, 0}}) {
        Vector3 axis(0);
        const Vector3 spin = MoveByPhysicsJoysticController::AngularVelocityTowards(
            Math::Euler(0, c.fromYaw, 0), Math::Euler(0, c.toYaw, 0), 0.1f, axis);
        ExpectNear(spin, {0, c.expectedYawRate, 0}, 1e-3f);
    }
}

// A body on a plain object and a joystick at the bottom left of the screen.
class JoystickMoverTest : public testing::Test, public UiFixture {
protected:
    JoystickMoverTest() {
        Image& area = MakeImage("Joystick", Root(), {0, 0}, {400, 400});
        RectTransform& ring = MakeRect("Ring", area.Rect(), {100, 100}, {200, 200});
        joystick = &area.GetGameObject().AddComponent<Joystick>();
        joystick->SetBackground(&ring);
    }
    // Also adds the body to the ball, so call it once per test. Gravity is off, which leaves the
    // mover as the only thing driving the ball.
    Brightkit::JoystickMoverDef MoverDef(bool kinematic) {
        body = &ball.AddComponent<Rigidbody>(
            RigidbodyDef{.isKinematic = kinematic, .useGravity = false});
        return {.speed = 5, .joystick = joystick, .rigidbody = body};
    }
    void HoldUp() {
        // A failed ASSERT leaves only this helper, and the test goes on. The finger stays down
        // afterwards until the test releases it.
        ASSERT_TRUE(PushJoystick(finger, *joystick, {0, 1}, 1));
        hand.RunFrames(2);
    }

    // The finger below is a reference obtained from this object, so the order of the two members
    // must stay.
    ScriptedInput hand{runtime};
    ScriptedPointer& finger = hand.Finger(0);
    Joystick* joystick = nullptr;
    GameObject& ball = GameObject::Create("Ball");
    Rigidbody* body = nullptr;
};

TEST_F(JoystickMoverTest, TheKinematicMoverRunsOnlyWhileTheStickIsHeld) {
    auto& mover = ball.AddComponent<MoveByJoysticController>(MoverDef(true));
    // If the ease-in were still running, the ball would cover well under 5 units in the measured
    // 60 frames.
    hand.RunFrames(70);  // past the first second of the run
    EXPECT_FALSE(mover.IsMoving());
    HoldUp();
    EXPECT_TRUE(mover.IsMoving());
    EXPECT_TRUE(mover.IsRotating());
    const float before = ball.GetTransform().Position().z;
    hand.RunFrames(60);
    EXPECT_NEAR(ball.GetTransform().Position().z - before, 5, 0.25f) << "5 units a second";
    // Pushing up means yaw 0, which the ball already has, so it counts as rotating without
    // turning.
    EXPECT_NEAR(Math::Angle(ball.GetTransform().Rotation(), Math::Identity()), 0, 0.01f);
    finger.Release();
    hand.RunFrames(2);
    EXPECT_FALSE(mover.IsMoving());
    const float stopped = ball.GetTransform().Position().z;
    hand.RunFrames(30);
    EXPECT_FLOAT_EQ(ball.GetTransform().Position().z, stopped);
}

TEST_F(JoystickMoverTest, ThePhysicalMoverReachesItsSpeedAndStopsTheBodyWhenLetGo) {
    auto& mover = ball.AddComponent<MoveByPhysicsJoysticController>(
        Brightkit::MoveByPhysicsJoysticControllerDef{.mover = MoverDef(false)});
    HoldUp();
    hand.RunFrames(90);
    EXPECT_NEAR(body->Velocity().z, 5, 0.3f);
    EXPECT_GT(ball.GetTransform().Position().z, 2);
    // With no gravity and no kinematic flag the body would go on coasting, so a zero velocity
    // shows that the mover itself stops it.
    finger.Release();
    hand.RunFrames(2);
    EXPECT_FALSE(mover.IsMoving());
    ExpectNear(body->Velocity(), Vector3(0));
}

TEST_F(JoystickMoverTest, SwitchedOffPartsStayStill) {
    Brightkit::JoystickMoverDef def = MoverDef(true);
    // Changed before the mover is created from it. Only turning is switched off, and moving must
    // go on without it.
    def.isRotation = false;
    auto& mover = ball.AddComponent<MoveByJoysticController>(def);
    HoldUp();
    EXPECT_TRUE(mover.IsMoving());
    EXPECT_FALSE(mover.IsRotating());
}

}  // namespace
