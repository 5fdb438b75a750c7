#pragma once
// One task's row in the level results: its tick is shown once the row is counted as done.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Engine {
class GameObject;
}

namespace Shadehold::UserInterface::Finish {

struct TaskFrameDef {
    Engine::GameObject* completeMark = nullptr;  // the tick
};

class TaskFrame : public Engine::Component {
public:
    explicit TaskFrame(TaskFrameDef def = {});

    // Stores the flag and shows or hides the tick.
    void SetComplete(bool isComplete);
    bool IsComplete() const { return _isComplete; }
    Engine::GameObject* CompleteMark() const { return _completeMark.Get(); }

private:
    Engine::Ref<Engine::GameObject> _completeMark;
    bool _isComplete = false;
};

}  // namespace Shadehold::UserInterface::Finish
