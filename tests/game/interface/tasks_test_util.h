#pragma once
// Level tasks for the task list's and the task pointers' tests: a task at a position with
// its pointer point at another, active and not yet completed.

#include "game/level_flow/gameplay_task.h"
#include "tests/game/interface/interface_test_util.h"

namespace TasksTest {

using namespace InterfaceTest;
using Shadehold::LevelTasks::GameplayTask;
using Shadehold::LevelTasks::GameplayTaskDef;

inline GameplayTask& MakeTask(const char* name, Vector3 position, Vector3 pointerPoint) {
    GameObject& object = GameObject::Create(name);
    object.GetTransform().SetPosition(position);
    GameObject& point = GameObject::Create("PointerPoint", &object.GetTransform());
    point.GetTransform().SetPosition(pointerPoint);
    auto& task = object.AddComponent<GameplayTask>(GameplayTaskDef{
        .name = name, .completeDuration = 1, .pointerPoint = &point.GetTransform()});
    task.SetActive(true);
    return task;
}

inline void Complete(GameplayTask& task) {
    task.AddCompletionTime(task.CompleteDuration());
}

}  // namespace TasksTest
