#pragma once
// Guides the player to the open tasks in hide mode. Every task in view gets a label with its
// name and distance over its pointer point; every task out of view gets an arrow on an
// ellipse touching the screen edges, turned towards the task and kept `arrowsOffset` pixels
// in from the edges. Once the player holds the key, a green "Exit" label marks the exit
// while it is in view (it has no arrow).
//
// Labels are placed in the screen rectangle's units and arrows in screen pixels, both as
// anchored positions from the bottom-left corner (templates anchor their roots there); the
// two agree on an unscaled canvas. Disabling the screen removes everything it made; nothing
// is drawn again until the next Initialize.

#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/math/color.h"
#include "engine/math/math.h"
#include "engine/ui/rect_transform.h"

namespace Engine {
class Camera;
class GameObject;
class Transform;
}  // namespace Engine
namespace Shadehold::LevelTasks {
class GameplayTask;
}

namespace Shadehold::UserInterface::Gameplay::Tasks {

class TaskPointer;

struct TasksPointersScreenDef {
    Engine::Template taskPointerTemplate{};  // its root object carries a TaskPointer
    Engine::Template directionArrow{};       // a rectangle whose local +X is where it points
    Engine::Vector2 arrowsOffset{0};  // pixels an arrow keeps from the side (x), bottom/top (y)
};

class TasksPointersScreen : public Engine::Component {
public:
    static constexpr Engine::Color ExitColor{0, 1, 0, 1};

    explicit TasksPointersScreen(TasksPointersScreenDef def = {});

    // Once per hide-mode level with all the level's tasks, the player's survivor and the
    // player camera: one label (named after its task) and one arrow per task, in task order.
    void Initialize(std::span<LevelTasks::GameplayTask* const> tasks,
                    Engine::Transform& playerTransform, Engine::Camera& playerCamera);
    // Marks the exit from now on. Takes the exit's transforms rather than the exit itself so
    // the widget needs no level type: the label aims at `pointerPoint` and reads the distance
    // to `exit` (the exit's own position).
    void ShowExitMarker(Engine::Transform& pointerPoint, Engine::Transform& exit);

    // Strictly inside the screen in x and y (pixels) and in front of the camera (z > 0).
    static bool IsPointOnScreen(Engine::Vector3 onScreenPosition);
    // The viewport point (0..1) in the rectangle's units.
    static Engine::Vector2 ConvertViewportToRectPosition(const Engine::UI::RectTransform& rect,
                                                         Engine::Vector2 viewportPosition);
    static Engine::Vector3 CastOnXZPlane(Engine::Vector3 point) { return {point.x, 0, point.z}; }

    // In task order; empty handles for copies a faulty template made and for destroyed ones.
    const std::vector<Engine::Ref<TaskPointer>>& Pointers() const { return _pointers; }
    const std::vector<Engine::UI::RectRef>& Arrows() const { return _arrows; }
    TaskPointer* ExitPointer() const { return _exitPointer.Get(); }
    bool Initialized() const { return _initialized; }

    void OnEnable() override;
    // Draws after every other per-frame step has moved the player and the camera.
    void OnLateUpdate() override;
    void OnDisable() override;

private:
    void DrawTask(LevelTasks::GameplayTask* task, TaskPointer* pointer,
                  Engine::UI::RectTransform* arrow, const Engine::Transform& player,
                  const Engine::Camera& camera) const;
    void DrawExitPointer(const Engine::Transform& player, const Engine::Camera& camera) const;
    // Shows the label over `pointerPoint` with the distance from the player to `target`.
    void PlaceLabel(TaskPointer& pointer, Engine::Vector3 pointerPoint, Engine::Vector3 target,
                    const Engine::Transform& player, const Engine::Camera& camera) const;
    void PlaceArrow(Engine::UI::RectTransform& arrow, Engine::Vector3 pointerPoint,
                    const Engine::Transform& player) const;
    TaskPointer* MakePointer();

    Engine::Template _taskPointerTemplate;
    Engine::Template _directionArrow;
    Engine::Vector2 _arrowsOffset;
    std::vector<Engine::Ref<TaskPointer>> _pointers;
    std::vector<Engine::UI::RectRef> _arrows;
    std::vector<Engine::Ref<LevelTasks::GameplayTask>> _task;
    Engine::Ref<Engine::GameObject> _playerTransform;
    Engine::Ref<Engine::Camera> _camera;
    bool _initialized = false;
    bool _showExit = false;
    Engine::UI::RectRef _rectTransform;
    Engine::Ref<TaskPointer> _exitPointer;
    Engine::Ref<Engine::GameObject> _exitPointerPoint;
    Engine::Ref<Engine::GameObject> _levelExit;
};

}  // namespace Shadehold::UserInterface::Gameplay::Tasks
