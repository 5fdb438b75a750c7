/*
 * Checks the world shape of box, sphere and capsule colliders by casting rays at them and
 * comparing the distances with hand-worked geometry. Changes made through a collider's own setters
 * show in the next ray, while a changed transform scale shows only after the runtime has stepped.
 * Where several colliders share one object, the earlier ones are disabled so that just one can
 * answer the ray.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "physics_test_util.h"

using namespace Engine;

namespace {

// Gives -1 for a miss, which no real hit distance can equal, so hits and misses can be checked
// through one value.
float DistanceAlongZ(Vector3 origin = {0, 0, 0}) {
    RaycastHit hit;
    return Physics::Raycast(origin, {0, 0, 1}, hit) ? hit.distance : -1;
}

TEST(Collider, ScaleAndRotationShapeIt) {
    Runtime runtime;
    GameObject& parent = GameObject::Create("parent");
    // Scale and rotation are set before the collider is added, so the shape is built from them and
    // no step is needed before the ray.
    parent.GetTransform().SetLocalScale({2, 2, 2});
    GameObject& box = GameObject::Create("box", &parent.GetTransform());
    box.GetTransform().SetPosition({0, 0, 10});
    box.GetTransform().SetLocalRotation(Math::Euler(0, 45, 0));
    box.AddComponent<BoxCollider>(BoxColliderDef{.size = {1, 1, 1}});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // World half-diagonal of a 2 m box turned by 45°: sqrt(2).
    EXPECT_NEAR(hit.distance, 10 - std::sqrt(2.0f), 2e-3f);
    Bounds bounds = box.GetComponent<Collider>()->GetBounds();
    EXPECT_NEAR(bounds.size.x, 2 * std::sqrt(2.0f), 0.01f);
    EXPECT_NEAR(bounds.size.y, 2, 0.01f);
    EXPECT_NEAR(bounds.center.z, 10, 1e-4f);

    GameObject& ball = GameObject::Create("ball");
    ball.GetTransform().SetPosition({5, 0, 0});
    ball.GetTransform().SetLocalScale({1, 3, 1});
    ball.AddComponent<SphereCollider>(SphereColliderDef{.radius = 0.5f, .center = {0, 1, 0}});
    ASSERT_TRUE(Physics::Raycast({0, 3, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.GetGameObject(), &ball);
    EXPECT_NEAR(hit.distance, 5 - 1.5f, 2e-3f) << "centre scaled to y=3, radius by the largest axis";
}

TEST(Collider, SizeRadiusAndCentreChangesApplyAtOnce) {
    Runtime runtime;
    GameObject& object = GameObject::Create("thing");
    object.GetTransform().SetPosition({0, 0, 10});
    auto& box = object.AddComponent<BoxCollider>(BoxColliderDef{.size = {1, 1, 1}});
    EXPECT_NEAR(DistanceAlongZ(), 9.5f, 1e-3f);
    // The front face is at the centre minus half the depth: 10 - 2 = 8. Moving the centre by 1
    // afterwards gives 11 - 2 = 9.
    box.SetSize({1, 1, 4});
    EXPECT_NEAR(DistanceAlongZ(), 8, 1e-3f);
    box.SetCenter({0, 0, 1});
    EXPECT_NEAR(DistanceAlongZ(), 9, 1e-3f);
    // The box would otherwise stay in the ray's path along with the sphere.
    box.SetEnabled(false);
    auto& sphere = object.AddComponent<SphereCollider>(SphereColliderDef{.radius = 1});
    EXPECT_NEAR(DistanceAlongZ(), 9, 1e-3f);
    sphere.SetRadius(3);
    EXPECT_NEAR(DistanceAlongZ(), 7, 1e-3f);
    sphere.SetEnabled(false);
    auto& capsule = object.AddComponent<CapsuleCollider>(CapsuleColliderDef{.radius = 0.5f, .height = 4});
    EXPECT_EQ(DistanceAlongZ({0, 2.1f, 0}), -1) << "above the 4 m capsule's top tip";
    // The top hemisphere is centred at y = 1.5. At 1.9 the ray is 0.4 above that, where a radius
    // of 0.5 leaves a half width of sqrt(0.25 - 0.16) = 0.3.
    EXPECT_NEAR(DistanceAlongZ({0, 1.9f, 0}), 10 - 0.3f, 0.01f) << "through the top hemisphere";
    EXPECT_NEAR(DistanceAlongZ({0, 1.4f, 0}), 9.5f, 0.02f);
    // The capsule now reaches only 0.5 above its centre, so the ray at 1.4 that hit its straight
    // side before passes over it.
    capsule.SetHeight(1);
    EXPECT_EQ(DistanceAlongZ({0, 1.4f, 0}), -1);
    capsule.SetRadius(2);
    EXPECT_NEAR(DistanceAlongZ(), 8, 1e-3f);
    EXPECT_EQ(capsule.Height(), 1) << "kept as authored; the shape grows to fit the radius";
}

TEST(Collider, ScaleChangesAreSeenAtTheNextStep) {
    Runtime runtime;
    GameObject& object = Testing::MakeBox("box", {0, 0, 10}, {1, 1, 1});
    object.GetTransform().SetLocalScale({1, 1, 3});
    // Still the old front face at 10 - 0.5: the new scale has not reached the shape yet. After
    // stepping, the depth of 3 puts the face at 10 - 1.5.
    EXPECT_NEAR(DistanceAlongZ(), 9.5f, 1e-3f);
    runtime.RunFor(0.05f);
    EXPECT_NEAR(DistanceAlongZ(), 8.5f, 1e-3f);
}

}  // namespace
