/*
 * Checks how character parts are posed, first as plain matrices and then on objects in a scene.
 * The table and the tests around it call PartPose with a state, a time, a part and a pivot, and
 * compare where the returned matrix carries chosen points. The fixture at the end builds a small
 * model with an Animator, plays a state on it and asks CharacterPose for the matrix of a single
 * renderer, so the part, the pivot and the time come from the scene instead of the caller.
 */
#include "content/poses/character_poses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/characters/character_animators.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"

namespace Shadehold::Content {
namespace {

using Engine::Matrix4;
using Engine::Vector3;

// The fourth component of 1 lets the pose's translation act on the point; with 0 only its rotation
// would. The result drops that component without dividing by it, which is right for poses made of
// turns and shifts.
Vector3 Moved(const Matrix4& pose, Vector3 point) {
    return Vector3(pose * Engine::Vector4(point, 1));
}

// The tolerance of 0.001 stays well below the smallest movement in the table, the 0.012 of the
// idle breath, so a missing movement cannot pass as a near match.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

// "Armour" starts like an arm and "EyeL" ends like a left part, yet both must fall back to Body:
// neither the beginning nor the side letter is enough alone.
TEST(CharacterPoses, PartsAreKnownByTheirNames) {
    EXPECT_EQ(BodyPartNamed("ArmL"), BodyPart::ArmLeft);
    EXPECT_EQ(BodyPartNamed("ArmR"), BodyPart::ArmRight);
    EXPECT_EQ(BodyPartNamed("LegL"), BodyPart::LegLeft);
    EXPECT_EQ(BodyPartNamed("HandR"), BodyPart::HandRight);
    EXPECT_EQ(BodyPartNamed("Head"), BodyPart::Head);
    EXPECT_EQ(BodyPartNamed("Torso"), BodyPart::Body);
    EXPECT_EQ(BodyPartNamed("Armour"), BodyPart::Body);
    EXPECT_EQ(BodyPartNamed("EyeL"), BodyPart::Body);
}

// Where a pose carries the pivot and a point 0.5 m below it (a hanging arm's hand).
struct PoseCase {
    std::string state;
    float time;
    BodyPart part;
    Vector3 pivotTo;  // the pivot's offset
    Vector3 tipTo;    // the point below's offset
};

class PoseTable : public ::testing::TestWithParam<PoseCase> {};

// Both expectations are displacements from rest. A turn about the pivot leaves the pivot where it
// is, so pivotTo shows the shift alone, while tipTo shows the shift and the turn together. The
// pivot lies away from the origin so that a turn about the wrong point shows up in pivotTo.
TEST_P(PoseTable, MovesThePartAsTheStateShows) {
    const PoseCase& c = GetParam();
    const Vector3 pivot(0.3f, 1.5f, 0);
    const Matrix4 pose = PartPose(c.state, c.time, c.part, pivot);
    ExpectNear(Moved(pose, pivot) - pivot, c.pivotTo, c.state + " pivot");
    ExpectNear(Moved(pose, pivot + Vector3(0, -0.5f, 0)) - (pivot + Vector3(0, -0.5f, 0)), c.tipTo,
               c.state + " tip");
}

const float S35 = 0.5f * std::sin(35 * Engine::Math::Deg2Rad);
const float C35 = 0.5f * (1 - std::cos(35 * Engine::Math::Deg2Rad));
// At 150 degrees the tip moves 0.25 sideways and rises about 0.933, which puts it above the pivot.
const float S150 = 0.5f * std::sin(150 * Engine::Math::Deg2Rad);
const float C150 = 0.5f * (1 - std::cos(150 * Engine::Math::Deg2Rad));

// The left arm's rows at 0.25 and 1.25 expect the same pose, so a time past 1 repeats the cycle. A
// NaN time must give no movement; if it got into the matrix, the near comparisons would fail.
INSTANTIATE_TEST_SUITE_P(
    States, PoseTable,
    ::testing::Values(
        // Idle: the body breathes up and down.
        PoseCase{"Idle", 0.25f, BodyPart::Body, {0, 0.012f, 0}, {0, 0.012f, 0}},
        PoseCase{"Idle", 0.75f, BodyPart::Body, {0, -0.012f, 0}, {0, -0.012f, 0}},
        // Run: a bob, and the arms swing the opposite ways at the same moment.
        PoseCase{"Run", 0.25f, BodyPart::Body, {0, 0.06f, 0}, {0, 0.06f, 0}},
        PoseCase{"Run", 0.25f, BodyPart::ArmRight, {0, 0.06f, 0}, {0, 0.06f + C35, -S35}},
        PoseCase{"Run", 0.25f, BodyPart::ArmLeft, {0, 0.06f, 0}, {0, 0.06f + C35, S35}},
        PoseCase{"Run", 1.25f, BodyPart::ArmLeft, {0, 0.06f, 0}, {0, 0.06f + C35, S35}},
        // Attack: the whole body lunges forward at the middle and is back at the end.
        PoseCase{"Attack",
                 0.5f,
                 BodyPart::ArmRight,
                 {0, 0, 0.45f},
                 {0, 0.5f * (1 - std::cos(80 * Engine::Math::Deg2Rad)),
                  0.45f + 0.5f * std::sin(80 * Engine::Math::Deg2Rad)}},
        PoseCase{"Attack", 1.0f, BodyPart::ArmRight, {0, 0, 0}, {0, 0, 0}},
        // Victory: up in a jump with the arms overhead.
        PoseCase{"Victory", 0.25f, BodyPart::ArmRight, {0, 0.35f, 0}, {S150 * 1, 0.35f + C150, 0}},
        PoseCase{"Victory", 0.5f, BodyPart::Body, {0, 0, 0}, {0, 0, 0}},
        // Hands: the spray hand pushes forward.
        PoseCase{"HandsAttack",
                 0.5f,
                 BodyPart::HandRight,
                 {0, 0.04f, 0.12f},
                 {0, 0.04f + 0.5f * (1 - std::cos(25 * Engine::Math::Deg2Rad)),
                  0.12f + 0.5f * std::sin(25 * Engine::Math::Deg2Rad)}},
        // No pose: unknown states, the prop layer's states.
        PoseCase{"Dance", 0.3f, BodyPart::ArmRight, {0, 0, 0}, {0, 0, 0}},
        PoseCase{"HoldFlashlight", 0.3f, BodyPart::HandRight, {0, 0, 0}, {0, 0, 0}},
        PoseCase{"Run", NAN, BodyPart::Body, {0, 0, 0}, {0, 0, 0}}));

TEST(CharacterPoses, TheStunSwaysSideToSide) {
    const Vector3 head(0, 1.7f, 0);
    const float left = Moved(PartPose("Stun", 0.125f, BodyPart::Head, Vector3(0)), head).x;
    const float right = Moved(PartPose("Stun", 0.375f, BodyPart::Head, Vector3(0)), head).x;
    EXPECT_LT(left, -0.3f);
    EXPECT_GT(right, 0.3f);
}

// PartPose answers an unknown state name with no movement, so this test ties the names in the
// controllers to the names the poses know: a state renamed or added on one side only fails here.
// Just layer 0 is read, since the prop layer's states have no pose.
TEST(CharacterPoses, EveryBodyStateOfTheCharactersHasAPose) {
    const CharacterAnimators animators = BuildCharacterAnimators();
    const Vector3 pivot(0.3f, 1.5f, 0.1f);
    for (const auto& controller : {animators.survivor, animators.hunterSkin}) {
        for (const auto& state : controller->Layers()[0].states) {
            bool moves = false;
            // A state may move only some of the parts, so one moving part out of the three is
            // enough. The tip is measured and not the pivot, because a pure turn would leave the
            // pivot in place.
            for (BodyPart part : {BodyPart::Body, BodyPart::ArmRight, BodyPart::HandRight}) {
                const Vector3 tip = pivot - Vector3(0, 0.5f, 0);
                moves = moves || glm::length(Moved(PartPose(state.name, 0.3f, part, pivot), tip) -
                                             tip) > 1e-3f;
            }
            EXPECT_TRUE(moves) << controller->Name() << " " << state.name;
        }
    }
}

class CharacterPoseHook : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse: the runtime has to exist before
    // the first object is created, and the controllers before the animator that is given one.
    Engine::Runtime runtime;
    CharacterAnimators animators = BuildCharacterAnimators();
    Engine::GameObject& root = Engine::GameObject::Create("Survivor");
    Engine::GameObject& model = Engine::GameObject::Create("Model", &root.GetTransform());
    Engine::Animator& animator = model.AddComponent<Engine::Animator>(
        Engine::AnimatorDef{.controller = animators.hunterSkin});

    // The box is 0.6 high and centred on the object, so its top lies 0.3 above the position passed
    // in.
    Engine::Renderer& Part(const char* name, Engine::GameObject& parent, Vector3 at) {
        Engine::GameObject& object = Engine::GameObject::Create(name, &parent.GetTransform());
        object.GetTransform().SetLocalPosition(at);
        return object.AddComponent<Engine::Renderer>(
            Engine::RendererDef{.localBounds = {.center = Vector3(0), .size = {0.1f, 0.6f, 0.1f}}});
    }
};

// With the model turned by 90 degrees, a lunge worked out in world axes would appear along z.
// Finding it along x, with z unchanged, shows that the pose follows the model's own axes.
TEST_F(CharacterPoseHook, PosesInTheModelsSpaceAndLeavesTheTransformAlone) {
    root.GetTransform().SetPosition({5, 0, 2});
    root.GetTransform().SetEulerAngles({0, 90, 0});  // facing world +X
    Engine::Renderer& torso = Part("Torso", model, {0, 1.3f, 0});
    animator.Play("Attack", 0, 0.5f);
    const Vector3 before = torso.GetTransform().Position();
    const Matrix4 pose = CharacterPose(torso);
    const Vector3 centre = Moved(pose, before);
    EXPECT_GT(centre.x - before.x, 0.3f);  // lunged along the model's forward
    EXPECT_NEAR(centre.z, before.z, 1e-3f);
    EXPECT_EQ(torso.GetTransform().Position(), before);
}

TEST_F(CharacterPoseHook, AnArmSwingsAboutItsShoulderAndAPropMovesWithItsHand) {
    Engine::Renderer& arm = Part("ArmR", model, {0.3f, 1.2f, 0});
    Engine::Renderer& can = Part("Can", arm.GetGameObject(), {0, -0.2f, 0});
    animator.Play("Run", 0, 0.25f);
    const Vector3 shoulder(0.3f, 1.5f, 0);  // the top of the arm's box
    const Matrix4 pose = CharacterPose(arm);
    // The arm's centre at 1.2 plus half its height, 0.3, gives the shoulder at 1.5. Only the run's
    // bob of 0.06 may move that point.
    ExpectNear(Moved(pose, shoulder) - shoulder, {0, 0.06f, 0}, "shoulder");
    EXPECT_NE(Moved(pose, {0.3f, 0.9f, 0}).z, 0.0f);
    const Matrix4 canPose = CharacterPose(can);
    // The can has no part name of its own and hangs under the arm. The same point has to land in
    // the same place through both matrices, or the can would drift out of the hand during the
    // swing.
    ExpectNear(Moved(canPose, {0.3f, 0.9f, 0}), Moved(pose, {0.3f, 0.9f, 0}), "can");
}

TEST_F(CharacterPoseHook, NothingMovesWithoutALiveAnimatorAbove) {
    Engine::Renderer& arm = Part("ArmR", model, {0.3f, 1.2f, 0});
    Engine::Renderer& wall = Part("ArmR", root, {0, 0, 0});  // beside the model, not under it
    animator.Play("Run", 0, 0.25f);
    EXPECT_EQ(CharacterPose(wall), Matrix4(1));
    animator.SetEnabled(false);  // a ragdoll takes over
    // The animator is still set to the middle of a run, so being disabled is the only reason left
    // for the identity.
    EXPECT_EQ(CharacterPose(arm), Matrix4(1));
}

}  // namespace
}  // namespace Shadehold::Content
