/*
 * Tests trigger reports: who hears enter, stay and leave, in which order and when. Moving a
 * CharacterController changes positions at once, but enter and stay are reported by the next
 * physics step. Disabling or deactivating a collider reports leave immediately instead. TriggerLog
 * components write what they hear into one shared journal, which tests clear between phases so
 * that each comparison covers a single stretch of time.
 */
#include <gtest/gtest.h>

#include <algorithm>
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

using Journal = std::vector<std::string>;

// Writes "<own object> <report> <other object>" for every trigger report it hears.
class TriggerLog final : public Component {
public:
    // Logs on several objects share this journal, so its entries keep the order of reports across
    // objects. It is held by reference and must outlive the component.
    explicit TriggerLog(Journal& journal) : _journal(journal) {}
    void OnTriggerEnter(Collider& other) override { Note("enter", other); }
    void OnTriggerStay(Collider& other) override { Note("stay", other); }
    void OnTriggerLeave(Collider& other) override { Note("leave", other); }

private:
    void Note(const char* what, Collider& other) {
        _journal.push_back(Name() + " " + what + " " + other.Name());
    }
    Journal& _journal;
};

int CountOf(const Journal& journal, const std::string& entry) {
    return int(std::count(journal.begin(), journal.end(), entry));
}

// A trigger box covering x = -1 to 1 and a character standing outside it at x = -5. Moving the
// character by 5 puts it in the middle, and by 5 more takes it out on the other side.
class Triggers : public ::testing::Test {
protected:
    Triggers() {
        zone = &MakeBox("zone", {0, 1, 0}, {2, 2, 2}, Layers::Default, true);
        zone->AddComponent<TriggerLog>(journal);
        walker = &GameObject::Create("walker");
        walker->GetTransform().SetPosition({-5, 0, 0});
        controller = &walker->AddComponent<CharacterController>(
            CharacterControllerDef{.radius = 0.3f, .height = 1.8f, .center = {0, 0.9f, 0}});
        // Added after the controller, an order the deactivation test relies on.
        walker->AddComponent<TriggerLog>(journal);
    }
    Journal journal;  // outlives the runtime, which reports nothing while shutting down
    // One frame is exactly one physics step.
    Runtime runtime{{.frameTime = 0.02f}};
    GameObject* zone = nullptr;
    GameObject* walker = nullptr;
    CharacterController* controller = nullptr;
};

TEST_F(Triggers, EnterThenStayEveryStepThenLeave) {
    runtime.Step();
    EXPECT_TRUE(journal.empty());
    controller->Move({5, 0, 0});
    EXPECT_TRUE(journal.empty()) << "reports wait for the physics step";
    runtime.Step();
    // The step that notices the overlap reports enter and also the first stay. Each pair is told
    // to both sides, the older collider's object first.
    EXPECT_EQ(journal, (Journal{"zone enter walker", "walker enter zone", "zone stay walker",
                                "walker stay zone"}));
    journal.clear();
    runtime.RunFrames(3);
    // Three steps with two listeners give six entries, all of them stays.
    EXPECT_EQ(journal.size(), 6u);
    EXPECT_EQ(CountOf(journal, "zone stay walker"), 3);
    EXPECT_EQ(CountOf(journal, "walker stay zone"), 3);
    journal.clear();
    controller->Move({5, 0, 0});
    runtime.Step();
    // The step that reports leave sends no stay for that pair.
    EXPECT_EQ(journal, (Journal{"zone leave walker", "walker leave zone"}));
    journal.clear();
    runtime.RunFrames(2);
    EXPECT_TRUE(journal.empty());
}

TEST_F(Triggers, OneStayPerColliderInsidePerStep) {
    controller->Move({5, 0, 0});
    // A plain solid box and a dynamic ball resting inside count as well.
    MakeBox("crate", {0.5f, 1, 0.5f}, {0.3f, 0.3f, 0.3f});
    GameObject& ball = GameObject::Create("ball");
    ball.GetTransform().SetPosition({-0.5f, 1, -0.5f});
    ball.AddComponent<SphereCollider>(SphereColliderDef{.radius = 0.2f});
    // Without gravity the ball stays where it was put, so it is inside for all four steps.
    ball.AddComponent<Rigidbody>(RigidbodyDef{.useGravity = false});
    runtime.Step();
    journal.clear();
    runtime.RunFrames(4);
    // Each step writes three stays heard by the zone and one heard by the walker. Crate and ball
    // carry no log, so their side leaves no trace: 4 entries over 4 steps are 16.
    EXPECT_EQ(journal.size(), 4u * 4u) << "three colliders inside, plus the walker's own reports";
    for (const char* other : {"walker", "crate", "ball"}) {
        EXPECT_EQ(CountOf(journal, std::string("zone stay ") + other), 4) << other;
    }
    EXPECT_EQ(CountOf(journal, "walker stay zone"), 4);
    // An overlap counts once, not once per side. The three solid colliders do not touch each other
    // and only pair with the zone.
    EXPECT_EQ(runtime.GetService<PhysicsWorld>().TriggerPairCount(), 3);
}

TEST_F(Triggers, DisablingAColliderReportsLeaveAtOnce) {
    controller->Move({5, 0, 0});
    runtime.Step();
    journal.clear();
    controller->SetEnabled(false);
    // No step has run since the switch, so the leave must come from inside SetEnabled. The frames
    // after it check that it is not repeated.
    EXPECT_EQ(journal, (Journal{"zone leave walker", "walker leave zone"}));
    journal.clear();
    runtime.RunFrames(2);
    EXPECT_TRUE(journal.empty());
    controller->SetEnabled(true);
    runtime.Step();
    EXPECT_EQ(CountOf(journal, "zone enter walker"), 1) << "back in: a fresh enter";
}

TEST_F(Triggers, DeactivatedOrDestroyedObjectsLeave) {
    controller->Move({5, 0, 0});
    runtime.Step();
    journal.clear();
    // Reported as the collider goes: the walker's log, switched off after it, hears it too.
    walker->SetActive(false);
    EXPECT_EQ(journal, (Journal{"zone leave walker", "walker leave zone"}));
    walker->SetActive(true);
    runtime.Step();
    journal.clear();
    // Destroy waits for the end of the frame, so this step can still report a stay before the
    // leave. That is why one entry is counted rather than the whole journal compared.
    Destroy(*walker);
    runtime.Step();  // destruction at the end of this frame
    EXPECT_EQ(CountOf(journal, "zone leave walker"), 1);
    journal.clear();
    runtime.RunFrames(2);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(runtime.GetService<PhysicsWorld>().TriggerPairCount(), 0);
}

// The zone asks for its own destruction while a report about it is being delivered. Because
// destruction is deferred, the walker still gets its leave, exactly once over three frames, and no
// pair is left behind.
TEST_F(Triggers, DestroyingTheZoneFromItsOwnReportIsSafe) {
    class SelfDestroy final : public Component {
    public:
        void OnTriggerStay(Collider&) override { Engine::Destroy(GetGameObject()); }
    };
    zone->AddComponent<SelfDestroy>();
    controller->Move({5, 0, 0});
    runtime.RunFrames(3);
    EXPECT_EQ(CountOf(journal, "walker leave zone"), 1);
    EXPECT_EQ(runtime.GetService<PhysicsWorld>().TriggerPairCount(), 0);
}

TEST_F(Triggers, ReportsComeInTheOrderCollidersEnteredTheWorld) {
    GameObject& second = MakeBox("second", {10, 1, 0}, {2, 2, 2}, Layers::Default, true);
    second.AddComponent<TriggerLog>(journal);
    // A walker standing in both zones: the older zone speaks first.
    controller->Move({5, 0, 0});
    // Now spanning x = -0.5 to 1.5, the second zone overlaps both the walker and the first zone,
    // and two triggers report each other too.
    second.GetTransform().SetPosition({0.5f, 1, 0});
    runtime.Step();
    Journal stays;
    // The same step also writes the enter entries, which are dropped here.
    for (const auto& entry : journal) {
        if (entry.find(" stay ") != std::string::npos) stays.push_back(entry);
    }
    // Colliders entered as zone, walker, second. Pairs are ordered by their older member and then
    // by the younger one, and within a pair the older speaks first.
    EXPECT_EQ(stays, (Journal{"zone stay walker", "walker stay zone", "zone stay second",
                              "second stay zone", "walker stay second", "second stay walker"}));
}

TEST_F(Triggers, ATriggerCarriedByACharacterReportsWhatItReaches) {
    // The hunter's reach: a trigger on a child of a moving character.
    GameObject& hunter = GameObject::Create("hunter");
    hunter.GetTransform().SetPosition({5, 0, 0});
    auto& hunterController = hunter.AddComponent<CharacterController>(
        CharacterControllerDef{.radius = 0.3f, .center = {0, 1, 0}});
    GameObject& reach = GameObject::Create("reach", &hunter.GetTransform());
    reach.GetTransform().SetLocalPosition({0, 1, 0});
    reach.AddComponent<SphereCollider>(SphereColliderDef{.radius = 1, .isTrigger = true});
    reach.AddComponent<TriggerLog>(journal);
    runtime.Step();
    EXPECT_EQ(CountOf(journal, "reach stay walker"), 0);
    EXPECT_EQ(CountOf(journal, "reach stay hunter"), 1) << "its own carrier is another object";
    // The hunter ends at x = -4, so the reach sphere covers x = -5 to -3 and overlaps the walker,
    // while the two capsules stay apart. The sphere is moved only through its parent. The zone on
    // the way is a trigger and does not block.
    hunterController.Move({-9, 0, 0});  // up to the walker at x = -5
    runtime.Step();
    EXPECT_EQ(CountOf(journal, "reach enter walker"), 1);
    EXPECT_EQ(CountOf(journal, "reach stay walker"), 1);
    EXPECT_EQ(CountOf(journal, "walker stay reach"), 1);
}

TEST_F(Triggers, SolidWallMadeTriggerReportsFromTheNextStep) {
    GameObject& wall = MakeBox("wall", {-3, 1, 0}, {0.2f, 2, 4});
    wall.AddComponent<TriggerLog>(journal);
    // An unblocked move would end at x = -3.2. The wall's face at -3.1 and the radius of 0.3 stop
    // the walker near -3.4.
    controller->Move({1.8f, 0, 0});  // against the wall, not in it
    runtime.Step();
    journal.clear();
    wall.GetComponent<Collider>()->SetTrigger(true);
    controller->Move({0.5f, 0, 0});
    // A wall that was still solid would hold the walker near -3.4. Movement sees the change at
    // once, while the report waits for the step.
    EXPECT_GT(walker->GetTransform().Position().x, -3.1f) << "passable at once";
    runtime.Step();
    EXPECT_EQ(CountOf(journal, "wall enter walker"), 1);
}

}  // namespace
