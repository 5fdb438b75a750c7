#pragma once
// Guides the player to the open tasks in hide mode. Every task in view gets a label with its
// name and distance over its pointer point; every task out of view (or behind a wall or a
// character) gets an arrow on an
// ellipse touching the screen edges, turned towards the task and kept `arrowsOffset` pixels
// in from the edges. Once the player holds the key, a green "Exit" label marks the exit
// while it is in view (it has no arrow).
//
// Labels and arrows are placed in the screen rectangle's units as anchored positions from the
// bottom-left corner (templates anchor their roots there); an arrow's place is worked out in
// screen pixels and turned into those units, so a scaled canvas keeps arrows at the edges.
// Disabling the screen removes everything it made; nothing is drawn again until the next
// Initialize.
//
// Labels read as a person needs them: a label with a wall or a character between the camera
// and its point is hidden, and labels never cover one another nor the page's other texts. The
// nearest keep their place first; one in the way of those stacks a step up, else shortens to
// its icon and distance, else is left out this frame. Arrows slide along their edge off the
// page's texts and controls and off one another.

#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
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
class TaskHint;

struct TasksPointersScreenDef {
    Engine::Template taskPointerTemplate{};  // its root object carries a TaskPointer
    Engine::Template directionArrow{};       // a rectangle whose local +X is where it points
    // What an arrow keeps from the side (x) and bottom/top (y), in the screen rectangle's units
    // (pixels on an unscaled canvas).
    Engine::Vector2 arrowsOffset{0};
    TaskHint* taskHint = nullptr;     // told the same tasks and player; may be absent
};

class TasksPointersScreen : public Engine::Component {
public:
    static constexpr Engine::Color ExitColor{0, 1, 0, 1};

    explicit TasksPointersScreen(TasksPointersScreenDef def = {});

    // Raised when the exit is first marked in a level (the player has the key).
    Engine::Event<> OnExitMarked;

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
    // Whether anything that blocks sight (walls, characters) lies between the camera and the
    // point. Triggers (a task point is one) never count, nor the last 0.3 units before the
    // point, where the marked thing's own surface is.
    static bool IsHiddenFromCamera(const Engine::Camera& camera, Engine::Vector3 point);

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
    struct ShownLabel {
        TaskPointer* pointer;
        float distance;
    };

    void DrawTask(LevelTasks::GameplayTask* task, TaskPointer* pointer,
                  Engine::UI::RectTransform* arrow, const Engine::Transform& player,
                  const Engine::Camera& camera);
    void DrawExitPointer(const Engine::Transform& player, const Engine::Camera& camera);
    // Shows the label over `pointerPoint` with the distance from the player to `target`, or
    // hides it when something stands in front of the point.
    void PlaceLabel(TaskPointer& pointer, Engine::Vector3 pointerPoint, Engine::Vector3 target,
                    const Engine::Transform& player, const Engine::Camera& camera);
    // Keeps this frame's labels off one another and the page's other texts; adds where they
    // stand to `taken`.
    void SpreadLabels(const Engine::UI::RectTransform& screen, std::vector<Engine::UI::Rect>& taken);
    // Slides this frame's arrows along their edge off what is `taken` and one another, a step
    // at a time within the offsets, and a step in from the edge where it is full.
    void SpreadArrows(const Engine::UI::RectTransform& screen, std::vector<Engine::UI::Rect>& taken);
    // The page's texts and control pictures outside this screen, in this screen's units.
    std::vector<Engine::UI::Rect> OtherTexts(const Engine::UI::RectTransform& screen) const;
    void PlaceArrow(Engine::UI::RectTransform& arrow, Engine::Vector3 pointerPoint,
                    const Engine::Transform& player);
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
    Engine::Ref<TaskHint> _taskHint;
    std::vector<ShownLabel> _shown;  // this frame's labels
    std::vector<Engine::UI::RectTransform*> _shownArrows;  // this frame's arrows, in task order
};

}  // namespace Shadehold::UserInterface::Gameplay::Tasks
