/*
 * Subscribes to a completion event shared by all tasks while enabled, and runs the reactions in
 * list order whichever task finished. Empty entries are skipped.
 */
#include "game/level_flow/props/task_complete_reaction.h"

#include "game/level_flow/gameplay_task.h"

namespace Shadehold::Props {

void TaskCompleteReaction::OnEnable() {
    LevelTasks::GameplayTask::OnComplete().Add(this, &TaskCompleteReaction::OnTaskComplete);
}

void TaskCompleteReaction::OnDisable() {
    LevelTasks::GameplayTask::OnComplete().Remove(this, &TaskCompleteReaction::OnTaskComplete);
}

void TaskCompleteReaction::OnTaskComplete(LevelTasks::GameplayTask&) {
    for (const auto& reaction : _reactions) {
        if (reaction) reaction();
    }
}

}  // namespace Shadehold::Props
