#pragma once
// One line of the task list: the task's name and a tick shown once the task is done. Done, the
// row swells for a moment and its name turns green, so the eye catches it.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/color.h"

namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI
namespace Shadehold::LevelTasks {
class GameplayTask;
}

namespace Shadehold::UserInterface::Gameplay::Tasks {

struct TaskRowDef {
    Engine::UI::Image* completeImage = nullptr;  // the tick; its object is shown and hidden
    Engine::UI::Text* text = nullptr;
};

class TaskRow : public Engine::Component {
public:
    explicit TaskRow(TaskRowDef def = {});

    // Remembers the task and writes its name.
    void Initialize(LevelTasks::GameplayTask& gameplayTask);
    static constexpr Engine::Color DoneColor{0.55f, 1, 0.45f, 1};
    static constexpr float DoneAnimation = 0.45f;  // seconds of the swell

    // Shows or hides the tick; done, the row swells and its name turns DoneColor.
    void SetComplete(bool complete);

    // Null once the task is gone.
    LevelTasks::GameplayTask* Task() const { return _task.Get(); }
    void SetTask(LevelTasks::GameplayTask* task) { _task = task; }

    Engine::UI::Image* CompleteImage() const { return _completeImage.Get(); }
    Engine::UI::Text* Text() const { return _text.Get(); }

private:
    Engine::Ref<Engine::UI::Image> _completeImage;
    Engine::Ref<Engine::UI::Text> _text;
    Engine::Ref<LevelTasks::GameplayTask> _task;
};

}  // namespace Shadehold::UserInterface::Gameplay::Tasks
