/*
 * Chooses, every late update, between a label and an arrow for each open task, and places the exit
 * label once it has been asked for. Initialize fills three lists, tasks, labels and arrows, that
 * share one index; OnLateUpdate walks them and hands each triple to DrawTask, which hides what
 * does not apply and calls PlaceLabel or PlaceArrow. ShowExitMarker works on its own fields, but
 * its label is drawn only while the screen is initialized. OnDisable destroys the widgets and
 * resets both flags.
 */
#include "game/interface/gameplay/tasks/tasks_pointers_screen.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "game/interface/gameplay/tasks/instantiate_internal.h"
#include "game/interface/gameplay/tasks/task_pointer.h"
#include "game/interface/text_formats.h"
#include "game/level_flow/gameplay_task.h"

namespace Shadehold::UserInterface::Gameplay::Tasks {

using Engine::Vector2;
using Engine::Vector3;
using Engine::UI::RectTransform;
using LevelTasks::GameplayTask;

namespace {

// Null is accepted, so DrawTask can pass on a label or arrow that could not be made.
void SetShown(Engine::Component* component, bool shown) {
    if (component) component->GetGameObject().SetActive(shown);
}
void SetShown(RectTransform* rect, bool shown) {
    if (rect) rect->GetGameObject().SetActive(shown);
}

// Unlike Math::Normalize, a length of exactly Epsilon already counts as no direction.
Vector3 HorizontalDirection(Vector3 from, Vector3 to) {
    Vector3 offset = to - from;
    // Height is dropped before measuring: an offset of (3, 5, 4) has length 5 on the ground and
    // gives (0.6, 0, 0.8).
    offset.y = 0;
    float length = Engine::Math::Magnitude(offset);
    return length > Engine::Math::Epsilon ? offset / length : Engine::Math::Zero;
}

}  // namespace

TasksPointersScreen::TasksPointersScreen(TasksPointersScreenDef def)
    : _taskPointerTemplate(std::move(def.taskPointerTemplate)),
      _directionArrow(std::move(def.directionArrow)),
      _arrowsOffset(def.arrowsOffset) {}

void TasksPointersScreen::OnEnable() {
    // The rectangle is looked up once and kept across disables; PlaceLabel needs its size to
    // position labels.
    if (!_rectTransform) _rectTransform = RectTransform::Of(*this);
}

void TasksPointersScreen::Initialize(std::span<GameplayTask* const> tasks,
                                     Engine::Transform& playerTransform,
                                     Engine::Camera& playerCamera) {
    // Replaces the tasks, whereas labels and arrows are appended below, so both of those lists
    // must be empty on entry; OnDisable leaves them that way.
    _task.assign(tasks.begin(), tasks.end());
    // Held through its game object, whose handle reads empty once destroyed; OnLateUpdate checks
    // that before drawing.
    _playerTransform = &playerTransform.GetGameObject();
    _camera = &playerCamera;
    _initialized = true;
    for (GameplayTask* task : tasks) {
        TaskPointer* pointer = MakePointer();
        if (pointer && task) {
            if (Engine::UI::Text* name = pointer->NameField()) name->SetText(task->Name());
        }
        // Added even when null, as is the arrow below, because OnLateUpdate uses one index for all
        // three lists.
        _pointers.emplace_back(pointer);

        RectTransform* arrow = nullptr;
        if (!_directionArrow.IsEmpty()) {
            Engine::GameObject& object = _directionArrow.Instantiate(&GetTransform());
            arrow = RectTransform::Of(object);
            if (!arrow) {
                Engine::Log::Error("TasksPointersScreen '{}': arrow '{}' is not a rectangle",
                                   Name(), _directionArrow.Name());
                Engine::Destroy(object);
            }
        }
        _arrows.emplace_back(arrow);
    }
}

// Returns null both for an empty template, with a warning on each call, and for one without a
// TaskPointer, which InstantiateUnder reports.
TaskPointer* TasksPointersScreen::MakePointer() {
    if (_taskPointerTemplate.IsEmpty()) {
        Engine::Log::Warning("TasksPointersScreen '{}': no task pointer template", Name());
        return nullptr;
    }
    return InstantiateUnder<TaskPointer>(_taskPointerTemplate, *this, "task pointer");
}

void TasksPointersScreen::ShowExitMarker(Engine::Transform& pointerPoint, Engine::Transform& exit) {
    _showExit = true;
    _exitPointerPoint = &pointerPoint.GetGameObject();
    _levelExit = &exit.GetGameObject();
    // A repeated call only changes the two target points; the existing label is reused.
    if (_exitPointer) return;
    _exitPointer = MakePointer();
    if (TaskPointer* pointer = _exitPointer.Get()) {
        if (Engine::UI::Text* name = pointer->NameField()) name->SetText("Exit");
        pointer->SetColor(ExitColor);
    }
}

bool TasksPointersScreen::IsPointOnScreen(Vector3 onScreenPosition) {
    // The depth test matters because a point behind the camera can still project to x and y within
    // the screen.
    return onScreenPosition.x > 0 && onScreenPosition.x < float(Engine::Screen::Width()) &&
           onScreenPosition.y > 0 && onScreenPosition.y < float(Engine::Screen::Height()) &&
           onScreenPosition.z > 0;
}

Vector2 TasksPointersScreen::ConvertViewportToRectPosition(const RectTransform& rect,
                                                           Vector2 viewportPosition) {
    // On a rectangle of 1920 by 1080, the viewport point (0.25, 0.5) becomes (480, 540).
    return {viewportPosition.x * rect.Width(), viewportPosition.y * rect.Height()};
}

void TasksPointersScreen::OnLateUpdate() {
    if (!_initialized) return;
    Engine::GameObject* player = _playerTransform.Get();
    Engine::Camera* camera = _camera.Get();
    // Without a player or camera nothing is updated, so the widgets stay as last drawn.
    if (!player || !camera) return;
    for (size_t i = 0; i < _task.size(); ++i) {
        DrawTask(_task[i].Get(), _pointers[i].Get(), _arrows[i].Get(), player->GetTransform(),
                 *camera);
    }
    if (_showExit) DrawExitPointer(player->GetTransform(), *camera);
}

void TasksPointersScreen::DrawTask(GameplayTask* task, TaskPointer* pointer, RectTransform* arrow,
                                   const Engine::Transform& player,
                                   const Engine::Camera& camera) const {
    // Tested every frame, so a task that becomes active later gets its marker then, and a
    // completed one loses it on the next draw.
    if (!task || task->Completed || !task->Active) {
        SetShown(pointer, false);
        SetShown(arrow, false);
        return;
    }
    Vector3 pointerPoint = task->PointerPoint().Position();
    if (IsPointOnScreen(camera.WorldToScreenPoint(pointerPoint))) {
        SetShown(arrow, false);
        if (!pointer) return;
        if (Engine::UI::Text* name = pointer->NameField()) name->SetText(task->Name());
        // The label sits at the pointer point, but the distance is measured to the task's own
        // position.
        PlaceLabel(*pointer, pointerPoint, task->GetTransform().Position(), player, camera);
        return;
    }
    SetShown(pointer, false);
    if (arrow) PlaceArrow(*arrow, pointerPoint, player);
}

void TasksPointersScreen::DrawExitPointer(const Engine::Transform& player,
                                          const Engine::Camera& camera) const {
    TaskPointer* pointer = _exitPointer.Get();
    Engine::GameObject* pointerPoint = _exitPointerPoint.Get();
    Engine::GameObject* exit = _levelExit.Get();
    if (!pointer) return;
    // The label outlives its targets, so it is hidden here if either of them has been destroyed.
    if (!pointerPoint || !exit) {
        SetShown(pointer, false);
        return;
    }
    Vector3 point = pointerPoint->GetTransform().Position();
    if (!IsPointOnScreen(camera.WorldToScreenPoint(point))) {
        SetShown(pointer, false);
        return;
    }
    PlaceLabel(*pointer, point, exit->GetTransform().Position(), player, camera);
}

void TasksPointersScreen::PlaceLabel(TaskPointer& pointer, Vector3 pointerPoint, Vector3 target,
                                     const Engine::Transform& player,
                                     const Engine::Camera& camera) const {
    SetShown(&pointer, true);
    if (Engine::UI::Text* distance = pointer.DistanceField()) {
        distance->SetText(FormatDistance(Engine::Math::Distance(player.Position(), target)));
    }
    RectTransform* label = RectTransform::Of(pointer);
    RectTransform* screen = _rectTransform.Get();
    // Without either rectangle the label is still shown with a fresh distance, but is not moved.
    if (!label || !screen) return;
    // Uses viewport fractions rather than screen pixels, so the label follows the rectangle's own
    // size.
    label->SetAnchoredPosition(
        ConvertViewportToRectPosition(*screen, Vector2(camera.WorldToViewportPoint(pointerPoint))));
}

void TasksPointersScreen::PlaceArrow(RectTransform& arrow, Vector3 pointerPoint,
                                     const Engine::Transform& player) const {
    SetShown(&arrow, true);
    Vector3 direction = HorizontalDirection(player.Position(), pointerPoint);
    // Positive to the player's right; the arrow's +X starts pointing up the screen.
    float angle = Engine::Math::SignedAngle(player.Forward(), direction, Engine::Math::Up);
    // A target straight ahead (angle 0) turns the arrow by 90 degrees, pointing up; one to the
    // right (90) gives 0, pointing right; one behind (180) gives -90, pointing down.
    arrow.SetEulerAngles({0, 0, 90 - angle});

    Vector2 screen = Engine::Screen::Size();
    // Must be read after the rotation is set, since it supplies the position too. On a 1920 by
    // 1080 screen, a right vector of (0.707, 0.707) puts the arrow at about (1639, 922).
    Vector3 right = arrow.Right();
    float x = screen.x * 0.5f + screen.x * 0.5f * right.x;
    float y = screen.y * 0.5f + screen.y * 0.5f * right.y;
    // Lower bound last: an offset wider than half the screen must not reverse the range.
    x = std::max(std::min(x, screen.x - _arrowsOffset.x), _arrowsOffset.x);
    // On a screen 1080 high with an offset of 60, an arrow pointing straight up moves from y =
    // 1080 to 1020, and one pointing straight down from 0 to 60.
    y = std::max(std::min(y, screen.y - _arrowsOffset.y), _arrowsOffset.y);
    arrow.SetAnchoredPosition({x, y});
}

void TasksPointersScreen::OnDisable() {
    _initialized = false;
    _showExit = false;
    for (const Engine::Ref<TaskPointer>& pointer : _pointers) {
        if (TaskPointer* alive = pointer.Get()) Engine::Destroy(alive->GetGameObject());
    }
    for (const Engine::UI::RectRef& arrow : _arrows) {
        if (RectTransform* alive = arrow.Get()) Engine::Destroy(alive->GetGameObject());
    }
    if (TaskPointer* exit = _exitPointer.Get()) Engine::Destroy(exit->GetGameObject());
    _pointers.clear();
    _arrows.clear();
    _task.clear();
    // ShowExitMarker returns early while this handle is set, so it is cleared at once for the next
    // call to make a new label.
    _exitPointer = nullptr;
}

}  // namespace Shadehold::UserInterface::Gameplay::Tasks
