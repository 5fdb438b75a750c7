/*
 * Checks that a prop runs its list of callbacks whenever a task is completed, and stops listening
 * once it is disabled.
 */
#include "game/level_flow/props/task_complete_reaction.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "game/level_flow/gameplay_task.h"

namespace Shadehold::Props {
namespace {

using Engine::GameObject;
using LevelTasks::GameplayTask;

TEST(TaskCompleteReaction, EveryCompletedTaskRunsTheReactionsWhileEnabled) {
    Engine::Runtime runtime;
    int reactions = 0;
    GameObject& prop = GameObject::Create("Prop");
    // Adding 1 and 10 tells the callbacks apart: 11 means each ran once, 22 that each ran twice.
    auto& reaction = prop.AddComponent<TaskCompleteReaction>(
        std::vector<std::function<void()>>{[&] { ++reactions; }, [&] { reactions += 10; }});
    const auto complete = [] {
        auto& task = GameObject::Create("Task").AddComponent<GameplayTask>(
            LevelTasks::GameplayTaskDef{.completeDuration = 1});
        task.SetActive(true);
        // The task needs 1 of completion time, so this single call finishes it.
        task.AddCompletionTime(1);
    };
    complete();
    EXPECT_EQ(reactions, 11);
    complete();
    EXPECT_EQ(reactions, 22);
    reaction.SetEnabled(false);
    complete();
    EXPECT_EQ(reactions, 22) << "a disabled prop does not react";
    // The event is shared by all tasks and not tied to this prop, so disabling has to take the
    // listener off it.
    EXPECT_EQ(GameplayTask::OnComplete().ListenerCount(), 0);
}

}  // namespace
}  // namespace Shadehold::Props
