#pragma once
// Where a level task is and what it asks: the level builder places one per task cell. The
// task component proper (GameplayTask, with working time, outline and key) is a later step
// and may build on this; until then the map gathers these under "[Tasks]".

#include <string>

#include "engine/core/component.h"

namespace Shadehold::LevelTasks {

struct TaskPointDef {
    std::string name{};          // title in the task list
    float completeDuration = 3;  // seconds of work, > 0
};

class TaskPoint final : public Engine::Component {
public:
    explicit TaskPoint(TaskPointDef def = {}) : _def(std::move(def)) {}

    const std::string& Name() const { return _def.name; }
    float CompleteDuration() const { return _def.completeDuration; }

private:
    TaskPointDef _def;
};

}  // namespace Shadehold::LevelTasks
