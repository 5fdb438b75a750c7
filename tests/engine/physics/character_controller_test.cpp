/*
 * Checks how a capsule-shaped character controller moves among boxes, triggers and other
 * characters. The fixture sets up a wide floor and one character standing at the origin; a test
 * adds obstacles, calls Move with a displacement and compares the transform and the returned
 * collision flags with positions worked out from the obstacle's face, the radius and the skin
 * width. Most tests call Move without stepping the runtime, so they also rely on new, moved or
 * disabled objects counting at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "physics_test_util.h"

using namespace Engine;
using Engine::Testing::MakeBox;

namespace {

// A character walking straight at a face stops with its centre radius plus skin before it: for a
// face at 1.9 that is 1.9 - 0.4 - 0.05 = 1.45.
constexpr float kRadius = 0.4f;
constexpr float kSkin = 0.05f;

class Character : public ::testing::Test {
protected:
    Character() {
        // Boxes are given by centre and full size, so the floor's top is at y = 0.
        MakeBox("floor", {0, -0.5f, 0}, {40, 1, 40});
        body = &GameObject::Create("body");
        // Half the height as centre puts the capsule's lower end at the transform, so the position
        // is that of the feet.
        controller = &body->AddComponent<CharacterController>(CharacterControllerDef{
            .radius = kRadius, .height = 1.8f, .center = {0, 0.9f, 0}, .skinWidth = kSkin});
    }
    Vector3 Position() const { return body->GetTransform().Position(); }

    Runtime runtime;
    GameObject* body = nullptr;
    CharacterController* controller = nullptr;
};

TEST_F(Character, MovesFreelyAndMovesItsTransform) {
    int flags = controller->Move({1, 0, 2});
    EXPECT_EQ(flags, CollisionNone);
    EXPECT_NEAR(Position().x, 1, 1e-4f);
    EXPECT_NEAR(Position().z, 2, 1e-4f);
    // Nothing pushed downwards in this move, so the character is not grounded although its feet
    // are at floor height.
    EXPECT_FALSE(controller->IsGrounded());
    controller->Move({0, 1, 0});
    // Goes down 2 from a height of 1, so the floor has to cut the move short; the character then
    // rests at y = 0.05.
    flags = controller->Move({0, -2, 0});
    EXPECT_EQ(flags, CollisionBelow);
    EXPECT_TRUE(controller->IsGrounded());
    EXPECT_NEAR(Position().y, kSkin, 0.01f) << "stands on the floor at skin distance";
}

TEST_F(Character, SlidesAlongAWallMetAtAnAngle) {
    MakeBox("wall", {0, 1, 2}, {20, 2, 0.2f});  // its face towards us at z = 1.9
    float travelled = 0;
    int flags = CollisionNone;
    for (int i = 0; i < 40; ++i) {
        flags = controller->Move(Vector3(0.1f, 0, 0.1f));  // 45° into the wall
        travelled += 0.1f;
    }
    // The flags are those of the last step, when the character has long been sliding along the
    // wall.
    EXPECT_EQ(flags, CollisionSides);
    EXPECT_LE(Position().z, 1.9f - kRadius) << "never in the wall";
    EXPECT_GE(Position().z, 1.9f - kRadius - kSkin - 0.05f) << "pressed against it";
    // The steps add up to 4 along x, so more than 3.6 must be left: the wall takes away only the
    // part of a step that goes into it.
    EXPECT_GT(Position().x, 0.9f * travelled) << "slid along it";
    EXPECT_NEAR(Position().y, 0, 1e-4f);
}

TEST_F(Character, CornerStopsItAndNothingPassesThrough) {
    MakeBox("north", {0, 1, 2}, {10, 2, 0.2f});
    MakeBox("east", {2, 1, 0}, {0.2f, 2, 10});
    // Without the walls this would end at x = 15, z = 12.5. Both faces are at 1.9, so each
    // coordinate must end between 1.3 and 1.5.
    for (int i = 0; i < 50; ++i) controller->Move({0.3f, 0, 0.25f});
    EXPECT_LE(Position().x, 1.9f - kRadius);
    EXPECT_LE(Position().z, 1.9f - kRadius);
    EXPECT_GT(Position().x, 1.9f - kRadius - 0.2f) << "wedged into the corner";
    EXPECT_GT(Position().z, 1.9f - kRadius - 0.2f);
    // One huge step, straight or diagonal, still stops at the walls.
    controller->Move({30, 0, 30});
    EXPECT_LE(Position().x, 1.9f - kRadius);
    EXPECT_LE(Position().z, 1.9f - kRadius);
}

TEST_F(Character, AThinWallStopsAFastMove) {
    MakeBox("sheet", {0, 1, 3}, {4, 2, 0.02f});
    // The sheet is 0.02 thick and the move ends far behind it, so looking for overlaps at the end
    // point alone would miss it. The front face at 2.99 gives a stop at 2.54.
    int flags = controller->Move({0, 0, 10});
    EXPECT_EQ(flags, CollisionSides);
    EXPECT_NEAR(Position().z, 2.99f - kRadius - kSkin, 0.01f);
}

TEST_F(Character, TriggersAndDisabledCollidersDoNotBlock) {
    MakeBox("zone", {0, 1, 1}, {4, 2, 0.2f}, Layers::Default, true);
    GameObject& wall = MakeBox("wall", {0, 1, 3}, {4, 2, 0.2f});
    GameObject& other = GameObject::Create("other");
    other.GetTransform().SetPosition({0, 0, 5});
    auto& otherController = other.AddComponent<CharacterController>(
        CharacterControllerDef{.radius = kRadius, .center = {0, 1, 0}});

    // The trigger at z = 1 is in the way as well; the stop at 2.45 belongs to the wall's face at
    // 2.9.
    controller->Move({0, 0, 3});
    EXPECT_NEAR(Position().z, 2.9f - kRadius - kSkin, 0.01f) << "through the trigger, not the wall";
    wall.GetComponent<Collider>()->SetEnabled(false);
    // From 2.45 the full move would reach 4.45. The two radii and one skin width, that of the
    // moving character, stop it at 5 - 0.8 - 0.05 = 4.15.
    controller->Move({0, 0, 2});
    EXPECT_NEAR(Position().z, 5 - 2 * kRadius - kSkin, 0.01f) << "another character blocks";
    otherController.SetEnabled(false);
    controller->Move({0, 0, 2});
    EXPECT_NEAR(Position().z, 4.15f + 2, 0.01f);
    // A disabled controller does not move.
    controller->SetEnabled(false);
    EXPECT_EQ(controller->Move({0, 0, 5}), CollisionNone);
    EXPECT_NEAR(Position().z, 4.15f + 2, 0.01f);
}

TEST_F(Character, WallTurnedTriggerIsPassableFromTheNextStep) {
    GameObject& wall = MakeBox("wall", {0, 1, 2}, {4, 2, 0.2f});
    controller->Move({0, 0, 3});
    EXPECT_LT(Position().z, 1.9f - kRadius + 1e-3f);
    wall.GetComponent<Collider>()->SetTrigger(true);
    // The change to a trigger is given one step before the next move, which then covers its full 3
    // from 1.45 to 4.45.
    runtime.Step();
    controller->Move({0, 0, 3});
    EXPECT_NEAR(Position().z, 1.9f - kRadius - kSkin + 3, 0.02f);
    wall.GetComponent<Collider>()->SetTrigger(false);
    // No step lies between the change back and this move. A wall still passable would let the
    // character return to 1.45; the far face at 2.1 holds it at about 2.5.
    controller->Move({0, 0, -3});
    EXPECT_GT(Position().z, 2.1f + kRadius - 1e-3f) << "solid again from the other side";
}

TEST_F(Character, PushedOutOfAColliderItWasPlacedIn) {
    MakeBox("pillar", {0, 1, 0.5f}, {1, 2, 1});  // overlaps the capsule by 0.4
    // A move of zero still resolves overlaps. The pillar's near face is at z = 0, so the centre
    // must go back to -0.4, and by less than another 0.05.
    controller->Move({0, 0, 0});
    EXPECT_LE(Position().z, -kRadius + 1e-3f);
    EXPECT_GT(Position().z, -kRadius - 0.05f);
}

TEST_F(Character, TeleportedTransformIsWhereTheNextMoveStarts) {
    MakeBox("wall", {0, 1, 12}, {4, 2, 0.2f});
    body->GetTransform().SetPosition({0, 0, 10});
    // Starting from the old place the move would end at z = 5; starting from 10 it meets the
    // wall's face at 11.9 and stops at 11.45.
    controller->Move({0, 0, 5});
    EXPECT_NEAR(Position().z, 11.9f - kRadius - kSkin, 0.01f);
}

TEST_F(Character, IgnoredLayersPassThrough) {
    GameObject& wall = MakeBox("glass", {0, 1, 2}, {4, 2, 0.2f}, Layers::Water);
    body->SetLayer(Layers::Survivor);
    Physics::IgnoreLayerCollision(Layers::Survivor, Layers::Water);
    // Asked with the layers the other way round, as the setting holds for the pair in either
    // order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(Layers::Water, Layers::Survivor));
    controller->Move({0, 0, 3});
    EXPECT_NEAR(Position().z, 3, 1e-4f);
    Physics::IgnoreLayerCollision(Layers::Survivor, Layers::Water, false);
    // The same wall, met from behind, must block again once the pair is no longer ignored.
    controller->Move({0, 0, -3});
    EXPECT_GT(Position().z, 2.1f + kRadius - 1e-3f);
    (void)wall;
}

// The distance between two upright capsules' cores (each 1.8 tall, radius 0.4), from the
// positions of their feet.
float CoreDistance(Vector3 a, Vector3 b) {
    const float core = 1.8f - 2 * kRadius;  // the two half cores together
    const float flat = glm::length(Vector3(a.x - b.x, 0, a.z - b.z));
    // The core of a capsule is the line between its two round ends, here 1 long. Where the two
    // overlap in height the gap is 0 and only the flat distance counts. Feet 1.75 apart leave
    // 0.75, which is under two radii and touches; 1.85 leaves 0.85 and is clear.
    const float gap = std::max(0.0f, std::abs(a.y - b.y) - core);
    return std::sqrt(flat * flat + gap * gap);
}

// Another character in the way, or just clear of it: to the side (x) and above (y).
TEST_F(Character, OtherCharactersBlockOnlyWhereTheyTouch) {
    struct Case {
        Vector3 offset;
        bool blocks;
    };
    // Two radii are 0.8, so 0.79 to the side touches and 0.82 does not. The clear sideways case is
    // still within the skin width, which must not hold the character up.
    for (const Case& each : {Case{{0, 0, 0}, true}, Case{{0.5f, 0, 0}, true},
                             Case{{0.79f, 0, 0}, true}, Case{{0.82f, 0, 0}, false},
                             Case{{0, 1.75f, 0}, true}, Case{{0, 1.85f, 0}, false}}) {
        SCOPED_TRACE(::testing::Message() << each.offset.x << ", " << each.offset.y);
        body->GetTransform().SetPosition({0, 0, 0});
        GameObject& other = GameObject::Create("other");
        other.GetTransform().SetPosition(Vector3(0, 0, 2) + each.offset);
        other.AddComponent<CharacterController>(CharacterControllerDef{
            .radius = kRadius, .height = 1.8f, .center = {0, 0.9f, 0}, .skinWidth = kSkin});
        const Vector3 there = other.GetTransform().Position();
        for (int i = 0; i < 40; ++i) {
            controller->Move({0, 0, 0.1f});
            // Checked after each step, as an overlap on the way could be gone again by the end.
            ASSERT_GE(CoreDistance(Position(), there), 2 * kRadius - 1e-3f) << "step " << i;
        }
        // A blocked character may slide round the other one, so the test asks only that it did not
        // end at the 4 that a free walk of 40 steps reaches.
        if (each.blocks) {
            EXPECT_NE(Position(), Vector3(0, 0, 4));
        } else {
            EXPECT_NEAR(glm::length(Position() - Vector3(0, 0, 4)), 0, 1e-4f);
        }
        // Removed at once, or it would stand in the way of the next case.
        DestroyImmediate(other);
    }
}

TEST_F(Character, PushedOutOfAnotherCharacterPlacedIntoIt) {
    GameObject& other = GameObject::Create("other");
    // Both stand at the same height, so their cores are 0.6 apart where two radii need 0.8.
    other.GetTransform().SetPosition({0.6f, 0, 0});  // 0.2 into the capsule
    other.AddComponent<CharacterController>(CharacterControllerDef{
        .radius = kRadius, .height = 1.8f, .center = {0, 0.9f, 0}, .skinWidth = kSkin});
    controller->Move({0, 0, 0});
    EXPECT_GE(CoreDistance(Position(), other.GetTransform().Position()), 2 * kRadius - 1e-3f);
}

}  // namespace
