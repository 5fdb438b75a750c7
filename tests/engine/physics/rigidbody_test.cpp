/*
 * Tests Rigidbody against hand-computed motion: forces, gravity, explosions, kinematic moves,
 * sleeping, nesting and switching off. Each frame is one 0.02 s step, so expected values are plain
 * products of speed and time. Data flows both ways: a step writes the simulated pose to the
 * Transform, and a Transform set from outside is taken over by the body at the next step.
 */
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "physics_test_util.h"

using namespace Engine;
using Engine::Testing::MakeBox;

namespace {

class Bodies : public ::testing::Test {
protected:
    // The position is set before the components are added, so the body starts in place instead of
    // being teleported there. The returned reference belongs to the ball's object and ends with
    // it.
    Rigidbody& MakeBall(Vector3 position, RigidbodyDef def) {
        GameObject& ball = GameObject::Create("ball");
        ball.GetTransform().SetPosition(position);
        ball.AddComponent<SphereCollider>(SphereColliderDef{.radius = 0.25f});
        return ball.AddComponent<Rigidbody>(def);
    }
    // One frame is exactly one physics step of 0.02 s.
    Runtime runtime{{.frameTime = 0.02f}};
};

// One push and the velocity it must give after a single step.
struct ForceCase {
    const char* name;
    ForceMode mode;
    float mass;
    Vector3 push;
    Vector3 velocityAfterStep;
};

TEST_F(Bodies, ForceModesChangeVelocityAsTheirUnitsSay) {
    // Impulse and Force divide by mass, and Force and Acceleration also multiply by the step. A
    // force of 10 on mass 2 gives 10 / 2 × 0.02 = 0.1, and an acceleration of 5 gives 5 × 0.02 =
    // 0.1 whatever the mass.
    const ForceCase cases[] = {
        {"impulse divides by mass", ForceMode::Impulse, 2, {4, 0, 0}, {2, 0, 0}},
        {"velocity change ignores mass", ForceMode::VelocityChange, 5, {0, 0, 3}, {0, 0, 3}},
        {"force over one step", ForceMode::Force, 2, {10, 0, 0}, {0.1f, 0, 0}},
        {"acceleration over one step", ForceMode::Acceleration, 7, {5, 0, 0}, {0.1f, 0, 0}},
    };
    for (const ForceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody& body = MakeBall({0, 10, 0}, {.mass = c.mass, .useGravity = false});
        body.AddForce(c.push, c.mode);
        runtime.Step();
        Vector3 v = body.Velocity();
        EXPECT_NEAR(v.x, c.velocityAfterStep.x, 1e-4f);
        EXPECT_NEAR(v.y, c.velocityAfterStep.y, 1e-4f);
        EXPECT_NEAR(v.z, c.velocityAfterStep.z, 1e-4f);
        Vector3 moved = body.GetTransform().Position() - Vector3(0, 10, 0);
        // The new velocity already moves the body in the same step: an impulse giving speed 2
        // shifts it by 0.04.
        EXPECT_NEAR(glm::length(moved), glm::length(c.velocityAfterStep) * 0.02f, 1e-4f)
            << "the transform follows the body";
        // Each case uses the same spot, so the old ball must be gone before the next is made or
        // the two would collide. The extra step carries out the deferred destruction.
        Destroy(body.GetGameObject());
        runtime.Step();
    }
}

TEST_F(Bodies, TorqueSpinsAndGravityCanBeChanged) {
    Rigidbody& spinner = MakeBall({0, 10, 0}, {.useGravity = false});
    spinner.AddTorque({0, 2, 0}, ForceMode::VelocityChange);
    // Readable before any step, as a velocity change acts at once.
    EXPECT_NEAR(spinner.AngularVelocity().y, 2, 1e-5f);
    runtime.Step();
    // A spin of 2 rad/s for 0.02 s turns the body by 0.04 rad, about 2.3 degrees.
    EXPECT_GT(Math::Angle(spinner.Rotation(), Math::Identity()), 1.0f);
    EXPECT_EQ(spinner.GetTransform().Position(), Vector3(0, 10, 0));

    Rigidbody& faller = MakeBall({5, 10, 0}, {});
    // Gravity is set to zero before the faller has lived through a step, so it must not move at
    // all.
    Physics::SetGravity({0, 0, 0});
    runtime.RunFrames(10);
    EXPECT_EQ(faller.GetTransform().Position(), Vector3(5, 10, 0));
    Physics::SetGravity({0, -20, 0});
    runtime.Step();
    // One step under the new gravity: -20 × 0.02 = -0.4. The change reaches a body that already
    // exists.
    EXPECT_NEAR(faller.Velocity().y, -0.4f, 1e-4f);
}

TEST_F(Bodies, ExplosionPushesAwayAndFallsOffWithDistance) {
    Rigidbody& near = MakeBall({3, 0, 0}, {.useGravity = false});
    Rigidbody& lifted = MakeBall({0, 0, 3}, {.useGravity = false});
    Rigidbody& far = MakeBall({0, 0, -6}, {.useGravity = false});
    near.AddExplosionForce(10, {0, 0, 0}, 5, 0, ForceMode::VelocityChange);
    // The lift of 3 lowers the point the push comes from, so the direction becomes (0, 3, 3). The
    // strength still uses the true distance of 3, so the speed is 4 as for the unlifted ball,
    // split into about 2.83 up and 2.83 away.
    lifted.AddExplosionForce(10, {0, 0, 0}, 5, 3, ForceMode::VelocityChange);
    far.AddExplosionForce(10, {0, 0, 0}, 5, 0, ForceMode::VelocityChange);
    EXPECT_NEAR(near.Velocity().x, 4, 1e-4f);  // 10 × (1 − 3/5)
    EXPECT_NEAR(near.Velocity().y, 0, 1e-4f);
    EXPECT_NEAR(glm::length(lifted.Velocity()), 4, 1e-4f);
    EXPECT_NEAR(lifted.Velocity().y, lifted.Velocity().z, 1e-4f) << "thrown up at 45°";
    // At distance 6 the ball is outside the radius of 5, and the falloff must stop at zero rather
    // than turn into a pull.
    EXPECT_EQ(far.Velocity(), Vector3(0));
}

TEST_F(Bodies, KinematicBodyIgnoresForcesButFollowsMovePosition) {
    Rigidbody& body = MakeBall({0, 2, 0}, {.isKinematic = true});
    body.AddForce({100, 0, 0}, ForceMode::Impulse);
    body.AddExplosionForce(100, {1, 2, 0}, 10, 0, ForceMode::VelocityChange);
    runtime.RunFrames(10);
    EXPECT_EQ(body.GetTransform().Position(), Vector3(0, 2, 0)) << "no gravity, no push";
    // MovePosition stores a target which the step carries out. Body and transform must both
    // arrive.
    body.MovePosition({1, 2, 0});
    EXPECT_EQ(body.GetTransform().Position(), Vector3(0, 2, 0)) << "moves at the step";
    runtime.Step();
    EXPECT_NEAR(body.GetTransform().Position().x, 1, 1e-5f);
    EXPECT_NEAR(body.Position().x, 1, 1e-5f);
    body.MoveRotation(Math::Euler(0, 90, 0));
    runtime.Step();
    EXPECT_LT(Math::Angle(body.Rotation(), Math::Euler(0, 90, 0)), 0.01f);
    EXPECT_LT(Math::Angle(body.GetTransform().Rotation(), Math::Euler(0, 90, 0)), 0.01f);
}

TEST_F(Bodies, FallsUnderGravityAndRestsOnTheFloor) {
    MakeBox("floor", {0, -0.5f, 0}, {40, 1, 40});
    Rigidbody& body = MakeBall({0, 3, 0}, {});
    runtime.RunFrames(5);
    // After 0.1 s of falling the speed is about 0.98 downwards.
    EXPECT_LT(body.Velocity().y, -0.5f);
    runtime.RunFor(3);
    // The floor's top is at y = 0, so the centre rests one radius above it.
    EXPECT_NEAR(body.GetTransform().Position().y, 0.25f, 0.02f);
    EXPECT_NEAR(Physics::Gravity().y, -9.81f, 1e-6f);
}

TEST_F(Bodies, ASleepingBodyWakesWhenItsSupportMovesAway) {
    GameObject& shelf = MakeBox("shelf", {0, 1, 0}, {2, 0.2f, 2});
    Rigidbody& body = MakeBall({0, 1.5f, 0}, {});
    runtime.RunFor(4);
    // Asserted, because the rest of the test proves nothing if the body never fell asleep.
    ASSERT_TRUE(body.IsSleeping());
    float resting = body.GetTransform().Position().y;
    EXPECT_NEAR(resting, 1.35f, 0.02f);
    // Nothing wakes the body explicitly; moving the static shelf has to. In half a second of free
    // fall it drops about 1.2, well past the 0.5 asked for.
    shelf.GetTransform().SetPosition({0, -5, 0});
    runtime.RunFor(0.5f);
    EXPECT_LT(body.GetTransform().Position().y, resting - 0.5f);
}

TEST_F(Bodies, NestedBodiesEachFollowTheirOwnSimulation) {
    // A limb under a torso, made before it, so a plain walk would write the child first.
    GameObject& torso = GameObject::Create("torso");
    torso.GetTransform().SetPosition({0, 5, 0});
    GameObject& limb = GameObject::Create("limb", &torso.GetTransform());
    limb.GetTransform().SetLocalPosition({2, 0, 0});
    limb.AddComponent<SphereCollider>(SphereColliderDef{.radius = 0.2f});
    Rigidbody& limbBody = limb.AddComponent<Rigidbody>(RigidbodyDef{.useGravity = false});
    torso.AddComponent<SphereCollider>(SphereColliderDef{.radius = 0.2f});
    Rigidbody& torsoBody = torso.AddComponent<Rigidbody>(RigidbodyDef{.useGravity = false});
    torsoBody.SetVelocity({0, -1, 0});
    limbBody.SetVelocity({1, 0, 0});
    runtime.RunFrames(10);  // 0.2 s
    EXPECT_NEAR(torso.GetTransform().Position().y, 4.8f, 1e-3f);
    EXPECT_NEAR(limb.GetTransform().Position().x, 2.2f, 1e-3f);
    // Writing the limb first and the torso after it would carry the limb down with its parent to y
    // = 4.8.
    EXPECT_NEAR(limb.GetTransform().Position().y, 5, 1e-3f) << "not dragged by the torso";
    EXPECT_NEAR(limbBody.Velocity().x, 1, 1e-4f) << "and never teleported";
}

TEST_F(Bodies, SwitchingKinematicOffLetsItFallAndTeleportsWork) {
    Rigidbody& body = MakeBall({0, 5, 0}, {.isKinematic = true});
    runtime.RunFrames(5);
    EXPECT_EQ(body.GetTransform().Position().y, 5);
    body.SetKinematic(false);
    runtime.RunFrames(5);
    EXPECT_LT(body.GetTransform().Position().y, 5);
    // Setting the transform of a moving body teleports it. Even with the speed gathered over five
    // steps, the next one lowers it by only about 0.024, so it stays above 19.9.
    body.GetTransform().SetPosition({7, 20, 0});
    runtime.Step();
    EXPECT_NEAR(body.GetTransform().Position().x, 7, 1e-4f);
    EXPECT_GT(body.GetTransform().Position().y, 19.9f);
}

TEST_F(Bodies, DisabledBodyLeavesItsColliderInPlace) {
    Rigidbody& body = MakeBall({0, 5, 0}, {});
    runtime.RunFrames(3);
    body.SetEnabled(false);
    float y = body.GetTransform().Position().y;
    runtime.RunFrames(5);
    // Exact equality: a disabled body must not drift at all, although it was already falling.
    EXPECT_EQ(body.GetTransform().Position().y, y);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, y, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.GetGameObject(), &body.GetGameObject());
    // The collider stays hittable but no longer belongs to a body. Enabling restores the link
    // without a step.
    EXPECT_EQ(hit.GetRigidbody(), nullptr);
    body.SetEnabled(true);
    ASSERT_TRUE(Physics::Raycast({0, y, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.GetRigidbody(), &body);
}

}  // namespace
