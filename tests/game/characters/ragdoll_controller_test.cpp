/*
 * Switches a small ragdoll on and off and checks that the physics and the animation change over
 * together. The fixture builds a main body with two limbs and keeps pointers to the parts, which
 * ExpectOn compares with the wanted state. One test lets the limbs fall and pushes the main body;
 * the other adds a part later and has the controller collect its parts again.
 */
#include "game/characters/ragdoll_controller.h"

#include <gtest/gtest.h>

#include "tests/game/characters/character_scene.h"

namespace CharacterTest {
namespace {

using Shadehold::Base::RagdollControllerDef;

// A body with two limbs: off, the limbs are kinematic and collider-less and the animation
// plays; on, they fall.
class RagdollTest : public CharacterScene {
protected:
    RagdollTest() {
        // The builder stores pointers to the parts in the fixture as it creates them. It is meant
        // to run once, since each run appends two more limbs to the lists.
        Template body("Body", [this](GameObject& root) {
            animator = &root.AddComponent<Animator>(AnimatorDef{.controller = SkinController()});
            // Without gravity the main body moves only when a test pushes it, while the limbs keep
            // the default and fall.
            main = &root.AddComponent<Rigidbody>(RigidbodyDef{.useGravity = false});
            for (float x : {-0.5f, 0.5f}) {
                GameObject& limb = GameObject::Create("Limb", &root.GetTransform());
                limb.GetTransform().SetLocalPosition({x, 0, 0});
                limbs.push_back(&limb.AddComponent<Rigidbody>());
                colliders.push_back(&limb.AddComponent<SphereCollider>());
            }
            // This comes after the loop because the definition takes the lists as they are at this
            // point.
            ragdoll =
                &root.AddComponent<RagdollController>(RagdollControllerDef{.animator = animator,
                                                                           .rigidbodies = limbs,
                                                                           .colliders = colliders,
                                                                           .mainRigidbody = main});
        });
        body.Instantiate(nullptr, {0, 5, 0}, Math::Identity());
    }
    void ExpectOn(bool on) {
        EXPECT_EQ(ragdoll->IsActive, on);
        EXPECT_EQ(animator->Enabled(), !on);
        // The main body only changes between kinematic and dynamic; unlike the limbs, its being
        // enabled is not checked.
        EXPECT_EQ(main->IsKinematic(), !on);
        for (Rigidbody* limb : limbs) {
            EXPECT_EQ(limb->IsKinematic(), !on);
            EXPECT_EQ(limb->Enabled(), on) << "a living body's limbs cost the physics nothing";
        }
        for (Collider* collider : colliders) EXPECT_EQ(collider->IsInWorld(), on);
    }

    Animator* animator = nullptr;
    Rigidbody* main = nullptr;
    std::vector<Rigidbody*> limbs;
    std::vector<Collider*> colliders;
    RagdollController* ragdoll = nullptr;
};

TEST_F(RagdollTest, OffFromCreationOnUntilSwitchedAndThenTheBodyIsPushed) {
    ExpectOn(false);
    const float limbY = limbs[0]->GetTransform().Position().y;
    runtime.RunFrames(4);
    EXPECT_EQ(limbs[0]->GetTransform().Position().y, limbY) << "kinematic limbs stay put";
    ragdoll->Activate();
    ExpectOn(true);
    // A velocity change does not depend on mass: 3 units per second over four frames, half a
    // second, is about 1.5 units, well past the 0.5 expected below.
    ragdoll->AddForce({0, 0, 3}, ForceMode::VelocityChange);
    runtime.RunFrames(4);
    EXPECT_LT(limbs[0]->GetTransform().Position().y, limbY) << "the limbs fall";
    EXPECT_GT(main->GetTransform().Position().z, 0.5f);
    ragdoll->Deactivate();
    ExpectOn(false);
}

TEST_F(RagdollTest, TheRagdollsPartsAreAllBodiesAndCollidersBelowIt) {
    GameObject& extra = GameObject::Create("Extra", &ragdoll->GetTransform());
    // It starts out dynamic, so finding it kinematic later proves that the controller reached it.
    Rigidbody& body = extra.AddComponent<Rigidbody>(RigidbodyDef{.isKinematic = false});
    Collider& collider = extra.AddComponent<BoxCollider>();
    // The new part is not in the lists given at creation, so the controller has to search again
    // before it is switched. The original limbs must still be included afterwards.
    ragdoll->GetRagdollComponents();
    ragdoll->SetActive(false);
    EXPECT_TRUE(body.IsKinematic());
    EXPECT_FALSE(collider.IsInWorld());
    for (Collider* limb : colliders) EXPECT_FALSE(limb->IsInWorld());
    ragdoll->SetActive(true);
    EXPECT_FALSE(body.IsKinematic());
    EXPECT_TRUE(collider.IsInWorld());
}

}  // namespace
}  // namespace CharacterTest
