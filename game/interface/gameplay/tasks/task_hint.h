#pragma once
// Says what the nearest open task wants while the player is near it: "Face the clock" while
// the player looks past it, "Come closer" while it is in view but out of reach, and, while the
// player works on it (the progress ring is up), the task's name under the ring. Hide mode only;
// quiet until Initialize and again after Clear; hidden while disabled.

#include <span>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Engine {
class Camera;
class GameObject;
class Transform;
namespace UI {
class Image;
class Text;
}  // namespace UI
}  // namespace Engine
namespace Shadehold::LevelTasks {
class GameplayTask;
}

namespace Shadehold::UserInterface::Gameplay::Tasks {

struct TaskHintDef {
    Engine::UI::Text* hint = nullptr;          // what to do
    Engine::UI::Text* workingName = nullptr;   // the task worked on, under the ring
    Engine::UI::Image* progressRing = nullptr; // shown by the player's survivor while it works
    float range = 4;  // world units from the player within which a task gets a hint
};

enum class TaskHintState { None, FaceIt, ComeCloser, Working };

class TaskHint final : public Engine::Component {
public:
    static constexpr const char* ComeCloserText = "Come closer";

    explicit TaskHint(TaskHintDef def = {});

    void Initialize(std::span<LevelTasks::GameplayTask* const> tasks,
                    Engine::Transform& playerTransform, Engine::Camera& playerCamera);

    // Forgets the level's tasks (the level ends).
    void Clear();

    // "Face the grandfather clock" for "Wind the grandfather clock": the thing after the
    // first "the", or the whole name when it has none.
    static std::string FaceText(const std::string& taskName);

    TaskHintState State() const { return _state; }
    // The task the hint is about; null in State None.
    LevelTasks::GameplayTask* Target() const { return _target.Get(); }

    // After the player's survivor has looked for its task this frame.
    void OnLateUpdate() override;
    void OnDisable() override;

private:
    LevelTasks::GameplayTask* NearestOpenTask(const Engine::Transform& player) const;
    LevelTasks::GameplayTask* LookedAtTask(const Engine::Transform& player,
                                           const Engine::Camera& camera) const;
    void Show(TaskHintState state, LevelTasks::GameplayTask* task);

    Engine::Ref<Engine::UI::Text> _hint;
    Engine::Ref<Engine::UI::Text> _workingName;
    Engine::Ref<Engine::UI::Image> _progressRing;
    float _range;
    std::vector<Engine::Ref<LevelTasks::GameplayTask>> _tasks;
    Engine::Ref<Engine::GameObject> _player;
    Engine::Ref<Engine::Camera> _camera;
    TaskHintState _state = TaskHintState::None;
    Engine::Ref<LevelTasks::GameplayTask> _target;
};

}  // namespace Shadehold::UserInterface::Gameplay::Tasks
