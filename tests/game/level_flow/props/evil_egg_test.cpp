/*
 * Hits an egg until it bursts and checks its health, its slime and the motion of its shell pieces.
 * A helper builds the egg with three health, two kinematic pieces and an explosion point below
 * them. Two hits must change only the health, the third must show the slime and throw the pieces,
 * and a further hit must throw them again.
 */
#include "game/level_flow/props/evil_egg.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace Shadehold::Props {
namespace {

using Engine::GameObject;
using Engine::Vector3;

// An egg with its parts. Members are initialised in the order they are declared, so root must stay
// first: the next two are parented to it.
struct Egg {
    GameObject& root = GameObject::Create("Egg");
    GameObject& point = GameObject::Create("ExplosionPoint", &root.GetTransform());
    GameObject& slime = GameObject::Create("Slime", &root.GetTransform());
    std::vector<Engine::Rigidbody*> parts;
    EvilEgg* egg = nullptr;

    Egg() {
        // The point lies below the pieces, so a push away from it also has an upward part.
        point.GetTransform().SetLocalPosition({0, -0.3f, 0});
        slime.SetActive(false);
        for (float x : {-0.2f, 0.2f}) {
            GameObject& shell = GameObject::Create("Shell", &root.GetTransform());
            shell.GetTransform().SetLocalPosition({x, 0, 0});
            shell.AddComponent<Engine::SphereCollider>(Engine::SphereColliderDef{.radius = 0.1f});
            // Kinematic pieces stay put until the burst releases them. With gravity off, the
            // speeds measured later come from the explosion.
            parts.push_back(&shell.AddComponent<Engine::Rigidbody>(
                Engine::RigidbodyDef{.isKinematic = true, .useGravity = false}));
        }
        egg = &root.AddComponent<EvilEgg>(EvilEggDef{.health = 3,
                                                     .damage = 1,
                                                     .explosionPoint = &point.GetTransform(),
                                                     .slime = &slime,
                                                     .explosionForce = 6,
                                                     .parts = parts});
    }
    // True only when the slime shows and both pieces are released, so a false result does not tell
    // which of these is missing.
    bool Burst() const {
        return slime.ActiveSelf() && !parts[0]->IsKinematic() && !parts[1]->IsKinematic();
    }
};

TEST(EvilEgg, BurstsOnTheThirdHitAwayFromItsExplosionPointAndAgainOnEveryLaterHit) {
    Engine::Runtime runtime;
    Egg egg;
    // The egg gets a frame to start before its first hit.
    runtime.Step();
    for (int hit = 1; hit <= 2; ++hit) {
        egg.egg->TakeDamage();
        EXPECT_EQ(egg.egg->CurrentHealth(), 3 - hit);
        EXPECT_FALSE(egg.slime.ActiveSelf()) << "hit " << hit;
        EXPECT_TRUE(egg.parts[0]->IsKinematic()) << "hit " << hit;
    }
    egg.egg->TakeDamage();
    // Stops the test here on failure, because the velocities below mean nothing while the pieces
    // are still held.
    ASSERT_TRUE(egg.Burst());
    for (Engine::Rigidbody* part : egg.parts) {
        // For the left piece this is (-0.2, 0, 0) minus (0, -0.3, 0), or (-0.2, 0.3, 0). A
        // positive dot product means it moves outwards.
        const Vector3 away = part->GetTransform().Position() - egg.point.GetTransform().Position();
        const Vector3 velocity = part->Velocity();
        EXPECT_GT(glm::dot(velocity, away), 0) << "pushed away from the explosion point";
        EXPECT_GT(velocity.y, 0) << "and thrown up";
    }
    const float first = glm::length(egg.parts[0]->Velocity());
    // Health is not held at zero: this hit takes it to -1 and still bursts. No frame runs in
    // between, so a second equal push would double the speed, well past the factor of 1.5.
    egg.egg->TakeDamage();
    EXPECT_EQ(egg.egg->CurrentHealth(), -1);
    EXPECT_GT(glm::length(egg.parts[0]->Velocity()), first * 1.5f) << "the pieces burst again";
}

TEST(EvilEgg, HealthStartsFullWhenTheEggStarts) {
    Engine::Runtime runtime;
    Egg egg;
    runtime.Step();
    EXPECT_EQ(egg.egg->CurrentHealth(), 3);
    EXPECT_FALSE(egg.Burst());
}

}  // namespace
}  // namespace Shadehold::Props
