/*
 * Casts rays at small scenes of known geometry and compares what is hit, how far away and with
 * which normal. Each test holds a live Runtime before it creates an object, and the queries are
 * static calls that work on that runtime's world. A collider is found where its transform stood
 * when it was added; later moves reach the rays only through Physics::SyncTransforms or a
 * simulation step, while switching, deactivating and resizing show at once. Most expected
 * distances are a box's centre minus half its depth. The randomised test has no fixed numbers and
 * instead checks the first hit against the full list of hits.
 */
#include "engine/physics/physics.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "physics_test_util.h"

using namespace Engine;
using Engine::Testing::MakeBox;

namespace {

// Along +Z from (0,1,0): an "Ignore Raycast" box at z=1, a trigger at z=2, the hunter at z=3,
// a wall at z=5 and, far out on "Survivor", a backdrop at z=900. Each is 0.2 deep.
class RaycastScene : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so the runtime already exists when the boxes
    // are made. MakeBox sets the position before it adds the collider, which is why no sync is
    // needed here.
    RaycastScene() {
        MakeBox("ignored", {0, 1, 1}, {2, 2, 0.2f}, Layers::IgnoreRaycast);
        MakeBox("trigger", {0, 1, 2}, {2, 2, 0.2f}, Layers::Default, true);
        hunter = &MakeBox("hunter", {0, 1, 3}, {2, 2, 0.2f}, Layers::Hunter);
        MakeBox("wall", {0, 1, 5}, {2, 2, 0.2f}, Layers::Default);
        MakeBox("backdrop", {0, 1, 900}, {50, 50, 0.2f}, Layers::Survivor);
    }
    Runtime runtime;
    // Borrowed, not owned. Kept because the tests switch this box off or move it to change what
    // the ray meets.
    GameObject* hunter = nullptr;
};

// One row of the table below: the query's arguments, one change to the scene, and the outcome.
struct RayCase {
    const char* name;
    int mask;
    QueryTriggers triggers;
    float maxDistance;
    bool disableHunter;
    const char* expected;  // null: nothing hit
    // In world units from the ray's start; not compared when nothing is expected.
    float distance;
};

// The ray stays the same in each row, so a different result can come only from the mask, trigger
// mode, reach or switch. The front faces lie at 0.9, 1.9, 2.9, 4.9 and 899.9.
TEST_F(RaycastScene, FirstHitHonoursMasksTriggersDistanceAndSwitches) {
    // Leaves out the "Ignore Raycast" layer, so the box at z = 1 cannot hide the trigger and the
    // hunter behind it.
    const int hunterAndDefault = Layers::GetMask({"Hunter", "Default"});
    // The reaches 2.8 and 2.95 bracket the hunter's face at 2.9: the first must miss and the
    // second must hit.
    const RayCase cases[] = {
        {"default layers skip Ignore Raycast and triggers", Physics::DefaultRaycastLayers,
         QueryTriggers::Ignore, Physics::Infinity, false, "hunter", 2.9f},
        {"every layer", Layers::Everything, QueryTriggers::Ignore, Physics::Infinity, false,
         "ignored", 0.9f},
        {"triggers asked for", hunterAndDefault, QueryTriggers::Collide, Physics::Infinity, false,
         "trigger", 1.9f},
        {"Default only", Layers::GetMask({"Default"}), QueryTriggers::Ignore, Physics::Infinity,
         false, "wall", 4.9f},
        {"disabled collider is not hit", hunterAndDefault, QueryTriggers::Ignore, Physics::Infinity,
         true, "wall", 4.9f},
        {"short of the first collider", hunterAndDefault, QueryTriggers::Ignore, 2.8f, false,
         nullptr, 0},
        {"just reaching it", hunterAndDefault, QueryTriggers::Ignore, 2.95f, false, "hunter", 2.9f},
        {"unlimited length reaches far", Layers::GetMask({"Survivor"}), QueryTriggers::Ignore,
         Physics::Infinity, false, "backdrop", 899.9f},
        {"finite but long", Layers::GetMask({"Survivor"}), QueryTriggers::Ignore, 1000, false,
         "backdrop", 899.9f},
        {"no layer", 0, QueryTriggers::Collide, Physics::Infinity, false, nullptr, 0},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set in each row, not just in the one that disables it, so that the switch never carries
        // over into the next case. The change has to count without a step or sync.
        hunter->GetComponent<Collider>()->SetEnabled(!c.disableHunter);
        RaycastHit hit;
        // The direction has length 2 on purpose: distances must still come out in world units, so
        // the hunter is 2.9 away and not 1.45.
        bool found = Physics::Raycast({0, 1, 0}, {0, 0, 2}, hit, c.maxDistance, c.mask, c.triggers);
        EXPECT_EQ(found, c.expected != nullptr);
        // A wrong answer was reported just above; going on would read a hit that was not filled or
        // a null name.
        if (!found || !c.expected) continue;
        // Stops the test here if there is no collider, since the next lines dereference it.
        ASSERT_NE(hit.collider, nullptr);
        EXPECT_EQ(hit.GetGameObject()->Name(), c.expected);
        EXPECT_EQ(hit.GetTransform(), &hit.collider->GetTransform());
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // The ray starts at z = 0 and runs along +z, so the hit point's z equals the distance.
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.y, 1, 1e-4f);
        // The normal points back towards the ray's start, out of the box's front face.
        EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
    }
}

TEST_F(RaycastScene, AllHitsComeNearestFirst) {
    // Every layer plus triggers means that nothing is filtered out, so all five boxes must be
    // listed.
    auto hits = Physics::RaycastAll({0, 1, 0}, {0, 0, 1}, Physics::Infinity, Layers::Everything,
                                    QueryTriggers::Collide);
    std::vector<std::string> names;
    for (const RaycastHit& hit : hits) names.push_back(hit.GetGameObject()->Name());
    EXPECT_EQ(names,
              (std::vector<std::string>{"ignored", "trigger", "hunter", "wall", "backdrop"}));
    // No box lies behind the start; a miss gives an empty list.
    EXPECT_TRUE(Physics::RaycastAll({0, 1, 0}, {0, 0, -1}).empty());
}

TEST_F(RaycastScene, RayFromInsideAColliderSkipsIt) {
    // Starting inside the hunter's box, the ray reports what lies beyond it.
    RaycastHit hit;
    // The start is the centre of the hunter's box, so only its back face lies ahead. That face
    // must not count as a hit.
    ASSERT_TRUE(Physics::Raycast({0, 1, 3}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.GetGameObject()->Name(), "wall");

    // The same for an eye inside its own character capsule.
    GameObject& body = GameObject::Create("body");
    // A capsule of radius 0.4 here spans z = 3.6 to 4.4, which fits between the hunter's back at
    // 3.1 and the wall's face at 4.9.
    body.GetTransform().SetPosition({0, 0, 4});
    body.AddComponent<CharacterController>(
        CharacterControllerDef{.radius = 0.4f, .center = {0, 1, 0}});
    ASSERT_TRUE(Physics::Raycast({0, 1.6f, 4}, {0, 0, 1}, hit, 10));
    EXPECT_EQ(hit.GetGameObject()->Name(), "wall");
    // The wall's face at 4.9 minus the eye at 4.
    EXPECT_NEAR(hit.distance, 0.9f, 1e-3f);
    // From outside, the capsule is hit like any collider.
    ASSERT_TRUE(Physics::Raycast({0, 1, 3.5f}, {0, 0, 1}, hit, 10));
    // The start at z = 3.5 is 0.1 in front of the capsule, so the skipping applies only to a start
    // inside it.
    EXPECT_EQ(hit.GetGameObject()->Name(), "body");
}

TEST_F(RaycastScene, MovedCollidersAreSeenAfterTheNextStep) {
    // Changes the transform only; the collider stays at z = 3 until the next sync or step.
    hunter->GetTransform().SetPosition({0, 1, 8});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 10, Layers::GetMask({"Hunter"})));
    EXPECT_NEAR(hit.distance, 2.9f, 1e-3f) << "still where the last step put it";
    // Brings the collider to its transform without simulating, so the face is now at 8 - 0.1 =
    // 7.9.
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 10, Layers::GetMask({"Hunter"})));
    EXPECT_NEAR(hit.distance, 7.9f, 1e-3f);
    hunter->GetTransform().SetPosition({0, 1, 6});
    // This time there is no explicit sync: running the runtime has to carry the move over by
    // itself, giving 6 - 0.1 = 5.9.
    runtime.RunFor(0.05f);
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 10, Layers::GetMask({"Hunter"})));
    EXPECT_NEAR(hit.distance, 5.9f, 1e-3f);
}

// Slides two boxes, one close behind the other, through a range of distances. Their front faces
// stay 0.3 apart, so choosing the wrong one shows both in the object and in the distance.
TEST(Raycast, FindsTheNearestColliderAtAnyDistance) {
    Runtime runtime;
    GameObject& near = MakeBox("near", {0, 0, 0}, {1, 1, 0.2f});
    GameObject& far = MakeBox("far", {0, 0, 0}, {1, 1, 0.2f});
    for (float face : {0.5f, 5.9f, 5.95f, 5.99f, 6.0f, 6.01f, 6.05f, 6.1f, 11.99f, 12.0f, 40.0f}) {
        SCOPED_TRACE(face);
        // The box is 0.2 deep, so a centre at face + 0.1 puts its front exactly at `face`.
        near.GetTransform().SetPosition({0, 0, face + 0.1f});
        far.GetTransform().SetPosition({0, 0, face + 0.4f});
        Physics::SyncTransforms();
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
        EXPECT_EQ(hit.GetGameObject(), &near);
        EXPECT_NEAR(hit.distance, face, 1e-3f);
        // A reach 0.01 short of the front must miss, which shows that the limit holds at each
        // distance too.
        EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, face - 0.01f));
    }
    // Starting inside a long collider, however far it reaches, the ray reports what is beyond.
    MakeBox("tunnel", {0, 0, 5}, {1, 1, 10.2f});
    // The tunnel spans z = -0.1 to 10.1 and holds the ray's start at z = 1. The near box moves to
    // z = 20, while the far one stays at 40.4 from the last round, so near is the first thing
    // beyond.
    near.GetTransform().SetPosition({0, 0, 20});
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 1}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.GetGameObject(), &near);
}

// Along +z: a sphere (radius 1) at z = 5, a capsule (radius 0.5, 3 tall) at x = 20,
// z = 15 turned to lie along x, and behind both a wall whose face is at z = 24.9.
TEST(Raycast, RoundShapesAreHitOnTheirSurface) {
    Runtime runtime;
    GameObject& ball = GameObject::Create("ball");
    ball.GetTransform().SetPosition({0, 0, 5});
    ball.AddComponent<SphereCollider>(SphereColliderDef{.radius = 1});
    GameObject& pill = GameObject::Create("pill");
    pill.GetTransform().SetPosition({20, 0, 15});
    // Turning 90 degrees about z lays the capsule's upright axis along x. Its tips are then at x =
    // 18.5 and 21.5, and its end caps are centred at x = 19 and 21.
    pill.GetTransform().SetRotation(Math::Euler(0, 0, 90));
    pill.AddComponent<CapsuleCollider>(CapsuleColliderDef{.radius = 0.5f, .height = 3});
    // Reaches from x = -20 to 40, so a ray that misses or starts inside either shape still ends on
    // the wall.
    MakeBox("wall", {10, 0, 25}, {60, 10, 0.2f});
    Physics::SyncTransforms();
    struct Case {
        const char* name;
        Vector3 origin;
        float distance;
        Vector3 normal;
    };
    // How far before the sphere's centre a ray 0.99 off the axis touches it: about 0.141, so the
    // hit is at about 4.859.
    const float grazing = std::sqrt(1 - 0.99f * 0.99f);
    // For the capsule end, x = 21.3 is 0.3 from the cap's centre. The surface lies sqrt(0.25 -
    // 0.09) = 0.4 before z = 15, hence 14.6, and the normal's x is 0.3 / 0.5 = 0.6.
    const Case cases[] = {
        {"sphere head-on", {0, 0, 0}, 4, {0, 0, -1}},
        {"sphere off centre", {0.6f, 0, 0}, 4.2f, {0.6f, 0, -0.8f}},
        {"sphere grazed", {0.99f, 0, 0}, 5 - grazing, {0.99f, 0, -grazing}},
        {"sphere just missed", {1.01f, 0, 0}, 24.9f, {0, 0, -1}},
        {"from inside the sphere", {0, 0, 5}, 19.9f, {0, 0, -1}},
        {"capsule side", {20, 0.3f, 0}, 14.6f, {0, 0.6f, -0.8f}},
        {"capsule end", {21.3f, 0, 0}, 14.6f, {0.6f, 0, -0.8f}},
        {"capsule just missed beyond its tip", {21.51f, 0, 0}, 24.9f, {0, 0, -1}},
        {"from inside the capsule", {20, 0, 15}, 9.9f, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, {0, 0, 1}, hit, 30));
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        // The length of the difference checks all three components at once.
        EXPECT_NEAR(glm::distance(hit.normal, c.normal), 0, 1e-3f);
        auto all = Physics::RaycastAll(c.origin, {0, 0, 1}, 30);
        // Calling front() on an empty vector is undefined, so the test has to stop here in that
        // case.
        ASSERT_FALSE(all.empty());
        EXPECT_EQ(all.front().collider, hit.collider);
        EXPECT_NEAR(all.front().distance, c.distance, 1e-4f);
    }
}

// Each miss after the first has a wall straight ahead with its face at 4.5, so it is the zero
// direction or the zero reach that causes it. The last cast repeats the ray with default arguments
// and must hit.
TEST(Raycast, EmptyWorldAndZeroDirectionHitNothing) {
    Runtime runtime;
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    MakeBox("wall", {0, 0, 5}, {1, 1, 1});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 0));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

}  // namespace

namespace {

// A maze of long thin walls at every angle (whose bounding boxes are entered long before the
// walls themselves), half of them moved every step (so they sit in Bullet's tree of moving
// objects) and half resting, with characters among them: the first hit is the nearest of
// all hits, masks and all, on every ray.
TEST(Raycast, FirstHitIsTheNearestOfAllHitsAmongMovingAndRestingColliders) {
    Runtime runtime;
    // The fixed seed repeats the same scene and rays on each run with a given standard library. An
    // extra draw anywhere shifts all the later ones.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> place(-15, 15), length(2, 9), unit(-1, 1);
    std::vector<GameObject*> moving;
    for (int i = 0; i < 120; ++i) {
        // One box in three is on the Hunter layer and one in two moves, so both layers occur among
        // the moving and the resting boxes.
        GameObject& box = MakeBox("box", {place(random), place(random) * 0.1f, place(random)},
                                  {length(random), 3, 0.3f},
                                  i % 3 == 0 ? Layers::Hunter : Layers::Default);
        // Up to 180 degrees either way. It is set after the collider was added, and no ray is cast
        // before the first Simulate stage below.
        box.GetTransform().SetRotation(Math::Euler(0, place(random) * 12, 0));
        if (i % 2 == 0) moving.push_back(&box);
    }
    for (int i = 0; i < 20; ++i) {
        GameObject& character = GameObject::Create("character");
        character.SetLayer(Layers::Survivor);
        character.GetTransform().SetPosition({place(random), 0, place(random)});
        character.AddComponent<CharacterController>(
            CharacterControllerDef{.radius = 0.4f, .height = 1.8f, .center = {0, 0.9f, 0}});
    }
    auto& world = runtime.GetService<PhysicsWorld>();
    int rays = 0, hits = 0;
    for (int step = 0; step < 12; ++step) {
        for (GameObject* box : moving) {
            // Moves at most 0.05 along x and z in each step, so over 12 steps a box strays no more
            // than 0.6 on either axis.
            box->GetTransform().SetPosition(box->GetTransform().Position() +
                                            Vector3(unit(random), 0, unit(random)) * 0.05f);
        }
        // Has to come after the moves and before the rays, so that the queries work on this step's
        // positions.
        world.RunStage(FrameStage::Simulate);
        for (int i = 0; i < 40; ++i, ++rays) {
            const Vector3 origin{place(random), place(random) * 0.1f, place(random)};
            // Not normalised, so the length varies from ray to ray while the reach stays in world
            // units.
            const Vector3 direction{unit(random), unit(random) * 0.2f, unit(random)};
            // Odd rays use the default layers and even ones everything but Hunter. With the reach
            // changing every two rays, four rays in a row cover each pairing of mask and reach.
            const int mask = i % 2 ? Physics::DefaultRaycastLayers : ~Layers::MaskOf(Layers::Hunter);
            const float reach = i % 4 < 2 ? Physics::Infinity : 12.0f;
            SCOPED_TRACE(::testing::Message() << "step " << step << " ray " << i);
            RaycastHit first;
            const bool found = Physics::Raycast(origin, direction, first, reach, mask);
            // The reference answer: the same arguments, but with every hit collected, nearest
            // first.
            const std::vector<RaycastHit> all = Physics::RaycastAll(origin, direction, reach, mask);
            ASSERT_EQ(found, !all.empty());
            if (!found) continue;
            ++hits;
            // Compares place and not collider, since walls that cross can be hit at the same
            // distance.
            EXPECT_NEAR(first.distance, all.front().distance, 1e-4f);
            EXPECT_NEAR(glm::length(first.point - all.front().point), 0, 1e-3f);
        }
    }
    // Of 480 rays more than 120 must hit, or the loop would have compared too little to mean
    // anything. The check below makes sure that the empty case was met as well.
    EXPECT_GT(hits, rays / 4) << "most rays meet something";
    EXPECT_LT(hits, rays) << "some rays meet nothing";
}

}  // namespace

namespace {

// Along +z from (0, 1, 0): a character at z = 2, a trigger at z = 3, a crate (a rigid body)
// at z = 5 and a wall at z = 8.
class LevelRayScene : public ::testing::Test {
protected:
    // At the ray's height the front faces are at 1.6 for the character, 2.9 for the trigger, 4.5
    // for the crate and 7.9 for the wall.
    LevelRayScene() {
        character = &GameObject::Create("character");
        character->SetLayer(Layers::Survivor);
        character->GetTransform().SetPosition({0, 0, 2});
        character->AddComponent<CharacterController>(
            CharacterControllerDef{.radius = 0.4f, .height = 1.8f, .center = {0, 0.9f, 0}});
        trigger = &MakeBox("trigger", {0, 1, 3}, {2, 2, 0.2f}, Layers::Default, true);
        crate = &MakeBox("crate", {0, 1, 5}, {1, 1, 1});
        // Being kinematic, the crate is not pulled down by gravity and stays in the ray's way, yet
        // it still counts as a rigid body.
        crate->AddComponent<Rigidbody>(RigidbodyDef{.isKinematic = true});
        wall = &MakeBox("wall", {0, 1, 8}, {4, 4, 0.2f});
        Physics::SyncTransforms();
    }
    // Name of the first object a level ray meets, or null on a miss. Callers compare names with
    // EXPECT_STREQ, because EXPECT_EQ would compare the pointers.
    static const char* FirstOnLevel(float maxDistance = Physics::Infinity,
                                    QueryTriggers triggers = QueryTriggers::Ignore) {
        RaycastHit hit;
        if (!Physics::RaycastLevel({0, 1, 0}, {0, 0, 1}, hit, maxDistance,
                                   Physics::DefaultRaycastLayers, triggers)) {
            return nullptr;
        }
        return hit.GetGameObject()->Name().c_str();
    }
    Runtime runtime;
    GameObject* character = nullptr;
    GameObject* trigger = nullptr;
    GameObject* crate = nullptr;
    GameObject* wall = nullptr;
};

TEST_F(LevelRayScene, SeesTheLevelAndBodiesButNoCharacter) {
    RaycastHit hit;
    // The plain ray does meet the character, so its absence from the level rays below is their
    // doing.
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.GetGameObject(), character);
    EXPECT_STREQ(FirstOnLevel(), "crate");
    EXPECT_STREQ(FirstOnLevel(Physics::Infinity, QueryTriggers::Collide), "trigger");
    EXPECT_EQ(FirstOnLevel(4.4f), nullptr) << "the crate's face is at 4.5";
    // Takes the crate out of the queries at once, without a sync.
    crate->SetActive(false);
    EXPECT_STREQ(FirstOnLevel(), "wall");
}

TEST_F(LevelRayScene, FollowsMovedDisabledAndResizedWalls) {
    // With the crate and the wall gone, only the character and the trigger stand in the ray's way,
    // and a level ray with default arguments passes both.
    crate->SetActive(false);
    wall->SetActive(false);
    // Four wide at x = 10, it covers x = 8 to 12 and leaves the ray along x = 0 free.
    GameObject& door = MakeBox("door", {10, 1, 20}, {4, 4, 0.2f});
    Physics::SyncTransforms();
    RaycastHit hit;
    EXPECT_FALSE(Physics::RaycastLevel({0, 1, 0}, {0, 0, 1}, hit));
    door.GetTransform().SetPosition({0, 1, 20});  // slides into the ray's way
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::RaycastLevel({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 19.9f, 1e-3f);
    // Resizing needs no sync: the depth grows from 0.2 to 2, so the face comes forward to 20 - 1 =
    // 19.
    door.GetComponent<BoxCollider>()->SetSize({4, 4, 2});
    ASSERT_TRUE(Physics::RaycastLevel({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 19, 1e-3f);
    door.GetComponent<Collider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::RaycastLevel({0, 1, 0}, {0, 0, 1}, hit));
    door.GetComponent<Collider>()->SetEnabled(true);
    EXPECT_TRUE(Physics::RaycastLevel({0, 1, 0}, {0, 0, 1}, hit));
}

// Casts against a single collider and against the whole world. The character is the nearest thing
// on each ray that hits, so both must agree.
TEST_F(LevelRayScene, OneColliderAloneIsHitWhereTheWorldRayHitsIt) {
    struct Case {
        Vector3 origin;
        bool hits;
    };
    const Collider& target = *character->GetComponent<Collider>();
    // The capsule has radius 0.4. The second ray passes 0.3 beside and 0.1 above the upper cap's
    // centre, about 0.32 away, and hits; 0.45 to the side misses, and the last ray starts inside.
    for (const Case& each : {Case{{0, 1, -30}, true}, Case{{0.3f, 1.5f, 0}, true},
                             Case{{0.45f, 1, 0}, false}, Case{{0, 1, 2}, false}}) {
        SCOPED_TRACE(::testing::Message() << each.origin.x << ", " << each.origin.z);
        RaycastHit alone, inWorld;
        EXPECT_EQ(target.Raycast(each.origin, {0, 0, 1}, alone), each.hits);
        if (!each.hits) continue;
        ASSERT_TRUE(Physics::Raycast(each.origin, {0, 0, 1}, inWorld));
        EXPECT_EQ(alone.collider, inWorld.collider);
        // Exact equality, with no tolerance: both kinds of ray have to arrive at the very same
        // numbers.
        EXPECT_EQ(alone.distance, inWorld.distance);
        EXPECT_EQ(alone.normal, inWorld.normal);
    }
    const Collider& gate = *trigger->GetComponent<Collider>();
    RaycastHit hit;
    EXPECT_TRUE(gate.Raycast({0, 1, 0}, {0, 0, 1}, hit)) << "a trigger alone is hit too";
    EXPECT_NEAR(hit.distance, 2.9f, 1e-4f);
    EXPECT_FALSE(gate.Raycast({0, 1, 0}, {0, 0, 1}, hit, 2.8f));
    // A switched-off collider is not hit even when asked directly, by the same ray that hit it in
    // the first case.
    character->GetComponent<Collider>()->SetEnabled(false);
    EXPECT_FALSE(target.Raycast({0, 1, -30}, {0, 0, 1}, hit));
}

}  // namespace
