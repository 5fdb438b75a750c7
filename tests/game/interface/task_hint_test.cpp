// The task hint: what the nearest open task wants, said as the player stands: look at it,
// come closer, or (working, the ring up) the task's name under the ring; nothing far from any
// task, nothing for a done one, nothing once cleared.
#include "game/interface/gameplay/tasks/task_hint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "tests/game/interface/tasks_test_util.h"

using namespace TasksTest;
using Shadehold::UserInterface::Gameplay::Tasks::TaskHint;
using Shadehold::UserInterface::Gameplay::Tasks::TaskHintDef;
using Shadehold::UserInterface::Gameplay::Tasks::TaskHintState;

namespace {

// Holds one player, one camera and one open clock task, with the hint already initialised. The
// tests vary the player's pose, the ring and the task's state, then read the result from the hint
// and its two texts.
class TaskHintTest : public testing::Test, public Fixture {
protected:
    TaskHintTest() {
        hintText = &MakeText("Hint", canvas, {0, 0}, {300, 40});
        nameText = &MakeText("Name", canvas, {0, 0}, {300, 40});
        ring = &UiTest::MakeImage("Ring", canvas, {0, 0}, {50, 50});
        // Starts hidden because an active ring is what puts the hint into Working.
        ring->GetGameObject().SetActive(false);
        hint = &MakeRect("TaskWork", canvas, {0, 0}, {10, 10})
                    .GetGameObject()
                    .AddComponent<TaskHint>(
                        TaskHintDef{.hint = hintText, .workingName = nameText, .progressRing = ring});
        player = &GameObject::Create("Player").GetTransform();
        // As a child of the player the camera turns and moves with it, so the tests only have to
        // pose the player.
        camera = &GameObject::Create("Camera", player).AddComponent<Camera>();
        camera->GetTransform().SetLocalPosition({0, 1.5f, 0});
        // A clock 3 m ahead, its trigger at the camera's height.
        task = &MakeTask("Wind the grandfather clock", {0, 1.5f, 3}, {0, 2, 3});
        task->GetGameObject().AddComponent<BoxCollider>(
            BoxColliderDef{.size = {0.6f, 0.6f, 0.6f}, .isTrigger = true});
        // No frame has run yet, so the new collider is brought to its place in physics before the
        // first look at it.
        Physics::SyncTransforms();
        std::vector<GameplayTask*> tasks{task};
        hint->Initialize(tasks, *player, *camera);
    }
    // Yaw 0 looks along +Z at the clock; yaw 90 looks along +X, with the clock off to the left.
    // The frame has to come after the turn, as it is what makes the hint judge the new pose.
    void Face(float yawDegrees) {
        player->SetRotation(Math::AngleAxis(yawDegrees, Math::Up));
        runtime.Step();
    }
    static bool Shown(const Component& c) { return c.GetGameObject().ActiveSelf(); }

    Text* hintText = nullptr;
    Text* nameText = nullptr;
    Image* ring = nullptr;
    TaskHint* hint = nullptr;
    Transform* player = nullptr;
    Camera* camera = nullptr;
    GameplayTask* task = nullptr;
};

TEST_F(TaskHintTest, LookingPastANearTaskSaysToFaceTheThingItNames) {
    Face(90);
    EXPECT_EQ(hint->State(), TaskHintState::FaceIt);
    EXPECT_TRUE(Shown(*hintText));
    EXPECT_EQ(hintText->GetText(), "Face the grandfather clock");
    EXPECT_FALSE(Shown(*nameText));
}

// The trigger is 0.6 m deep around z = 3, so its near face is 2.7 m from the camera: looked at,
// but still too far to work on.
TEST_F(TaskHintTest, FacingItOutOfReachSaysToComeCloser) {
    Face(0);
    EXPECT_EQ(hint->State(), TaskHintState::ComeCloser);
    EXPECT_EQ(hintText->GetText(), TaskHint::ComeCloserText);
    EXPECT_EQ(hint->Target(), task);
}

TEST_F(TaskHintTest, WorkingOnItTheRingIsUpAndTheNameStandsUnderIt) {
    ring->GetGameObject().SetActive(true);  // as the player's survivor does while working
    // Same pose as in the come-closer test, so the ring alone accounts for the different state.
    Face(0);
    EXPECT_EQ(hint->State(), TaskHintState::Working);
    EXPECT_FALSE(Shown(*hintText));
    ASSERT_TRUE(Shown(*nameText));
    EXPECT_EQ(nameText->GetText(), "Wind the grandfather clock");
}

TEST_F(TaskHintTest, FarFromEveryOpenTaskOrOnceClearedItSaysNothing) {
    player->SetPosition({0, 0, -10});
    Face(0);
    EXPECT_EQ(hint->State(), TaskHintState::None);
    EXPECT_FALSE(Shown(*hintText));

    // Back within 3 m at yaw 90, where the open task gave FaceIt; only its completion can explain
    // the silence now.
    player->SetPosition({0, 0, 0});
    Complete(*task);
    Face(90);
    EXPECT_EQ(hint->State(), TaskHintState::None) << "a done task wants nothing";

    hint->Clear();
    runtime.Step();
    EXPECT_EQ(hint->State(), TaskHintState::None);
    EXPECT_EQ(hint->Target(), nullptr);
}

TEST(TaskHintText, NamesTheThingAfterTheFirstThe) {
    struct Case {
        const char* name;
        const char* hint;
    };
    // "the" counts only as a whole word. "Soothe the cat" would go wrong if the end of "Soothe"
    // matched, and "the bell" if a space were required in front. Without such a word the whole
    // name follows "Face the".
    for (const Case& c : {Case{"Wind the grandfather clock", "Face the grandfather clock"},
                          Case{"Stop the dripping tap", "Face the dripping tap"},
                          Case{"Breathe", "Face the Breathe"},
                          Case{"Soothe theatre ghosts", "Face the Soothe theatre ghosts"},
                          Case{"Soothe the cat", "Face the cat"},
                          Case{"the bell", "Face the bell"}}) {
        EXPECT_EQ(TaskHint::FaceText(c.name), c.hint) << c.name;
    }
}

}  // namespace
