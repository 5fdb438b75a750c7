/*
 * Tests a level task from its first slice of work to its completion, and the handing over of its
 * key. Work is fed in by hand through AddCompletionTime; reaching the duration marks the task
 * completed, then calls the listeners shared by all tasks, then the task's own effects. The key
 * tests pair a task with a survivor rig and run the frames that carry the key into the hand.
 */
#include "game/level_flow/gameplay_task.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/outline.h"
#include "tests/game/characters/character_scene.h"

namespace CharacterTest {
namespace {

using Shadehold::LevelTasks::GameplayTaskDef;

class GameplayTaskTest : public CharacterScene {
protected:
    // The outline is added first, so it is already on the object when the task component arrives.
    GameplayTask& MakeTask(GameplayTaskDef def) {
        GameObject& object = GameObject::Create("Task");
        object.GetTransform().SetPosition({4, 1, 4});
        object.AddComponent<Outline>();
        return object.AddComponent<GameplayTask>(std::move(def));
    }
    std::vector<std::string> log;
};

TEST_F(GameplayTaskTest, WorkOfExactlyTheDurationCompletes) {
    struct Case {
        std::vector<float> slices;
        float percent;
    };
    // The last case overshoots: 0.75 + 0.5 gives 1.25 of a one-second task, and the percentage
    // keeps the excess instead of stopping at 1.
    for (const Case& c : {Case{{0.5f, 0.5f}, 1}, Case{{0.25f, 0.25f, 0.25f, 0.25f}, 1},
                          Case{{0.75f, 0.5f}, 1.25f}}) {
        GameplayTask& task = MakeTask({.completeDuration = 1});
        int completions = 0;
        // The event is shared by all tasks and this listener captures locals of one pass, so it
        // has to be removed before the next pass makes another task.
        const ListenerToken token = GameplayTask::OnComplete().Add([&](GameplayTask& done) {
            EXPECT_EQ(&done, &task);
            ++completions;
        });
        for (size_t i = 0; i < c.slices.size(); ++i) {
            // Checked before every slice, so completion can only come from the last one.
            EXPECT_FALSE(task.Completed);
            task.AddCompletionTime(c.slices[i]);
        }
        EXPECT_TRUE(task.Completed);
        EXPECT_FLOAT_EQ(task.CompletePercent, c.percent);
        task.AddCompletionTime(1);
        EXPECT_FLOAT_EQ(task.CompletePercent, c.percent) << "a completed task takes no more work";
        EXPECT_EQ(completions, 1);
        GameplayTask::OnComplete().Remove(token);
    }
}

TEST_F(GameplayTaskTest, TheSharedEventComesBeforeTheTasksOwnEffectsAndTheOutlineGoes) {
    GameplayTask& task = MakeTask(
        {.completeDuration = 2,
         .onTaskComplete = {[&] { log.push_back("lamp"); }, [&] { log.push_back("sound"); }}});
    task.SetActive(false);
    EXPECT_FALSE(task.OutlineShown());
    task.SetActive(true);
    EXPECT_TRUE(task.Active);
    EXPECT_TRUE(task.OutlineShown());
    // ShowOutline changes the outline alone, while SetActive above changed the active flag and the
    // outline together.
    task.ShowOutline(false);
    EXPECT_TRUE(task.Active);
    EXPECT_FALSE(task.OutlineShown());
    task.ShowOutline(true);
    GameplayTask::OnComplete().Add([&](GameplayTask& done) {
        log.push_back("task list");
        EXPECT_TRUE(done.Completed);
        EXPECT_FALSE(done.OutlineShown());
    });
    // 1.5 of 2 seconds is not enough; the next 0.5 completes the task, and the one after it must
    // not log anything a second time.
    task.AddCompletionTime(1.5f);
    EXPECT_TRUE(log.empty());
    task.AddCompletionTime(0.5f);
    task.AddCompletionTime(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"task list", "lamp", "sound"}));
}

TEST_F(GameplayTaskTest, ListenersAndEffectsMayDestroyTheTask) {
    for (bool immediate : {true, false}) {
        SCOPED_TRACE(immediate ? "at once by a listener" : "at the frame's end by an effect");
        // Declared ahead of the call because the effect captures it by reference and reads it on
        // completion, when it has been assigned.
        GameplayTask* task = nullptr;
        task = &MakeTask({.completeDuration = 1,
                          .onTaskComplete = {[&] {
                                                 log.push_back("effect");
                                                 if (!immediate) Destroy(task->GetGameObject());
                                             },
                                             [&] { log.push_back("second effect"); }}});
        Ref<GameObject> object(task->GetGameObject());
        const ListenerToken token = GameplayTask::OnComplete().Add([&](GameplayTask& done) {
            if (immediate) DestroyImmediate(done.GetGameObject());
        });
        log.clear();
        task->AddCompletionTime(1);
        // A deferred Destroy takes effect at the end of this frame; in the immediate case the
        // object is already gone.
        runtime.Step();
        EXPECT_FALSE(object);
        // Destroying the task at once in a listener cancels both effects. A deferred destruction
        // leaves the task alive until the frame ends, so the second effect still runs.
        const std::vector<std::string> expected =
            immediate ? std::vector<std::string>{}
                      : std::vector<std::string>{"effect", "second effect"};
        EXPECT_EQ(log, expected);
        GameplayTask::OnComplete().Remove(token);
    }
}

TEST_F(GameplayTaskTest, TheKeyJumpsFromTheKeyPointIntoTheHandAndStaysThere) {
    GameObject& keyPoint = GameObject::Create("KeyPoint");
    keyPoint.GetTransform().SetPosition({3, 2, 6});
    Template keyTemplate("Key", [](GameObject&) {});
    GameplayTask& task = MakeTask({.keyTemplate = keyTemplate,
                                   .keyPoint = &keyPoint.GetTransform(),
                                   .keyAnimDuration = 0.5f,
                                   .jumpHeight = 3});
    SurvivorRig rig = MakeSurvivor({.player = true});
    EXPECT_FALSE(rig.survivor->HasKey());
    task.GiveKeyToSurvivor(*rig.survivor);
    ASSERT_TRUE(rig.survivor->HasKey());
    Transform& key = rig.survivor->Key->GetTransform();
    // The key belongs to the hand from the start, yet its world position is still the key point,
    // so the animation has to close that gap.
    EXPECT_EQ(key.Parent(), rig.keyPoint);
    EXPECT_EQ(key.Position(), Vector3(3, 2, 6));
    runtime.RunFor(0.25f);
    EXPECT_GT(key.Position().y, 2.5f) << "it jumps";
    // One frame more than the 0.5 s animation needs, so its last update has surely run.
    runtime.RunFor(0.25f + Frame);
    EXPECT_NEAR(Math::Magnitude(key.LocalPosition()), 0, 1e-4f);
    EXPECT_LT(Math::Angle(key.LocalRotation(), Math::Identity()), 1e-2f);
    // No frame runs after this move, so the key can follow only because it is a child of the hand.
    rig.survivor->GetTransform().SetPosition({-5, 0, 1});
    EXPECT_EQ(key.Parent(), rig.keyPoint);
    EXPECT_NEAR(Math::Magnitude(key.Position() - rig.keyPoint->Position()), 0, 1e-4f);
}

TEST_F(GameplayTaskTest, WithoutAKeyTemplateNoKeyIsGiven) {
    GameplayTask& task = MakeTask({});
    SurvivorRig rig = MakeSurvivor({.player = true});
    task.GiveKeyToSurvivor(*rig.survivor);
    EXPECT_FALSE(rig.survivor->HasKey());
}

}  // namespace
}  // namespace CharacterTest
