/*
 * Keeps a checklist in step with the tasks' completion. SetTasks rebuilds the rows from the
 * template, and a completion event shared by all tasks leads to OnTaskComplete, which looks up the
 * matching row and ticks it. The subscription lasts from OnCreate to OnDestroy, whereas the rows
 * last only until the next SetTasks or disable.
 */
#include "game/interface/gameplay/tasks/tasks_list.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/interface/gameplay/tasks/instantiate_internal.h"
#include "game/interface/gameplay/tasks/task_row.h"
#include "game/level_flow/gameplay_task.h"

namespace Shadehold::UserInterface::Gameplay::Tasks {

using LevelTasks::GameplayTask;

TasksList::TasksList(TasksListDef def) : _taskRowTemplate(std::move(def.taskRowTemplate)) {}

void TasksList::OnCreate() {
    GameplayTask::OnComplete().Add(this, &TasksList::OnTaskComplete);
}

void TasksList::OnDestroy() {
    GameplayTask::OnComplete().Remove(this, &TasksList::OnTaskComplete);
}

void TasksList::SetTasks(std::span<GameplayTask* const> tasks) {
    // Runs before the template check, so the old rows go even when no new ones can be made.
    DestroyPrevious();
    if (_taskRowTemplate.IsEmpty()) {
        Engine::Log::Warning("TasksList '{}': no task row template", Name());
        return;
    }
    for (GameplayTask* task : tasks) {
        if (!task) continue;
        TaskRow* row = InstantiateUnder<TaskRow>(_taskRowTemplate, *this, "task row");
        // InstantiateUnder has already logged the error and removed the copy; rows made before
        // this one stay.
        if (!row) return;
        row->Initialize(*task);
        _taskRows.emplace_back(row);
    }
}

void TasksList::OnTaskComplete(GameplayTask& task) {
    for (const Engine::Ref<TaskRow>& ref : _taskRows) {
        TaskRow* row = ref.Get();
        // A row whose task is gone returns null here and so never matches.
        if (row && row->Task() == &task) {
            row->SetComplete(true);
            return;
        }
    }
}

void TasksList::DestroyPrevious() {
    for (const Engine::Ref<TaskRow>& row : _taskRows) {
        if (TaskRow* alive = row.Get()) Engine::Destroy(alive->GetGameObject());
    }
    _taskRows.clear();
}

void TasksList::OnDisable() {
    DestroyPrevious();
}

}  // namespace Shadehold::UserInterface::Gameplay::Tasks
