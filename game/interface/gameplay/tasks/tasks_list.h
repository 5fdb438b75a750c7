#pragma once
// The checklist of the level's active tasks in hide mode: one row per task, in the order
// given, ticked when its task is completed. Disabling the list removes the rows, so every
// level starts with a fresh list.

#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/template.h"

namespace Shadehold::LevelTasks {
class GameplayTask;
}

namespace Shadehold::UserInterface::Gameplay::Tasks {

class TaskRow;

struct TasksListDef {
    // Builds one row; its root object carries a TaskRow.
    Engine::Template taskRowTemplate{};
};

class TasksList : public Engine::Component {
public:
    explicit TasksList(TasksListDef def = {});

    // Removes the previous rows, then makes one row per task, in order, under the list.
    // Absent tasks get no row; a template without a TaskRow is reported and its copy removed.
    void SetTasks(std::span<LevelTasks::GameplayTask* const> tasks);
    // Ticks the first row showing `task`; a task without a row ticks nothing.
    void OnTaskComplete(LevelTasks::GameplayTask& task);
    // Destroys the rows' objects (end of frame) and forgets them.
    void DestroyPrevious();

    // The rows made since the last DestroyPrevious, in task order.
    const std::vector<Engine::Ref<TaskRow>>& Rows() const { return _taskRows; }

    // Starts listening to every task's completion.
    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Template _taskRowTemplate;
    std::vector<Engine::Ref<TaskRow>> _taskRows;
};

}  // namespace Shadehold::UserInterface::Gameplay::Tasks
