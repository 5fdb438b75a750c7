/*
 * Guides the player to the open tasks and the exit with labels over points in view and arrows at
 * the screen edge for tasks out of view. Initialize builds one label and one arrow per task, and
 * each late frame first places them from the camera and player, then moves them apart so they
 * don't cover each other or the rest of the interface. The placing step records what it showed in
 * _shown and _shownArrows, which the spreading step reads in the same frame. OnDisable removes the
 * widgets and ends the drawing until the next Initialize.
 */
#include "game/interface/gameplay/tasks/tasks_pointers_screen.h"

#include <algorithm>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/physics/physics.h"
#include "engine/ui/box_placement.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tree.h"
#include "game/interface/gameplay/tasks/instantiate_internal.h"
#include "game/interface/gameplay/tasks/task_hint.h"
#include "game/interface/gameplay/tasks/task_pointer.h"
#include "game/interface/text_formats.h"
#include "game/level_flow/gameplay_task.h"

namespace Shadehold::UserInterface::Gameplay::Tasks {

using Engine::Vector2;
using Engine::Vector3;
using Engine::UI::RectTransform;
using LevelTasks::GameplayTask;

namespace {

// Both overloads accept null, so callers can pass what an expired Ref gives without a check.
void SetShown(Engine::Component* component, bool shown) {
    if (component) component->GetGameObject().SetActive(shown);
}
void SetShown(RectTransform* rect, bool shown) {
    if (rect) rect->GetGameObject().SetActive(shown);
}

// Unlike Math::Normalize, a length of exactly Epsilon already counts as no direction.
Vector3 HorizontalDirection(Vector3 from, Vector3 to) {
    // Height is dropped before measuring: an offset of (3, 5, 4) becomes (3, 0, 4) with length 5,
    // giving (0.6, 0, 0.8). A target straight above or below gives zero instead of a division by
    // zero.
    Vector3 offset = to - from;
    offset.y = 0;
    float length = Engine::Math::Magnitude(offset);
    return length > Engine::Math::Epsilon ? offset / length : Engine::Math::Zero;
}

}  // namespace

TasksPointersScreen::TasksPointersScreen(TasksPointersScreenDef def)
    : _taskPointerTemplate(std::move(def.taskPointerTemplate)),
      _directionArrow(std::move(def.directionArrow)),
      _arrowsOffset(def.arrowsOffset),
      _taskHint(def.taskHint) {}

void TasksPointersScreen::OnEnable() {
    if (!_rectTransform) _rectTransform = RectTransform::Of(*this);
}

// _task, _pointers and _arrows run in parallel, entry i of each belonging to task i. Tasks are
// replaced but widgets are appended, so a further call has to come after OnDisable, which empties
// all three.
void TasksPointersScreen::Initialize(std::span<GameplayTask* const> tasks,
                                     Engine::Transform& playerTransform,
                                     Engine::Camera& playerCamera) {
    _task.assign(tasks.begin(), tasks.end());
    _playerTransform = &playerTransform.GetGameObject();
    _camera = &playerCamera;
    _initialized = true;
    if (TaskHint* hint = _taskHint.Get()) hint->Initialize(tasks, playerTransform, playerCamera);
    for (GameplayTask* task : tasks) {
        TaskPointer* pointer = MakePointer();
        if (pointer && task) {
            if (Engine::UI::Text* name = pointer->NameField()) name->SetText(task->Name());
        }
        // Added even when null, as is the arrow below; skipping an entry would pair later tasks
        // with the wrong widgets.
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

TaskPointer* TasksPointersScreen::MakePointer() {
    if (_taskPointerTemplate.IsEmpty()) {
        Engine::Log::Warning("TasksPointersScreen '{}': no task pointer template", Name());
        return nullptr;
    }
    return InstantiateUnder<TaskPointer>(_taskPointerTemplate, *this, "task pointer");
}

// Repeated calls only redirect the existing label to the new points. OnExitMarked and the creation
// of the label run only while there is no exit label, which is again the case after OnDisable.
void TasksPointersScreen::ShowExitMarker(Engine::Transform& pointerPoint, Engine::Transform& exit) {
    _showExit = true;
    _exitPointerPoint = &pointerPoint.GetGameObject();
    _levelExit = &exit.GetGameObject();
    if (_exitPointer) return;
    OnExitMarked();
    _exitPointer = MakePointer();
    if (TaskPointer* pointer = _exitPointer.Get()) {
        if (Engine::UI::Text* name = pointer->NameField()) name->SetText("Exit");
        pointer->SetColor(ExitColor);
    }
}

// The z test is needed because a point behind the camera can still project to x and y inside the
// screen. Points exactly on the border count as outside.
bool TasksPointersScreen::IsPointOnScreen(Vector3 onScreenPosition) {
    return onScreenPosition.x > 0 && onScreenPosition.x < float(Engine::Screen::Width()) &&
           onScreenPosition.y > 0 && onScreenPosition.y < float(Engine::Screen::Height()) &&
           onScreenPosition.z > 0;
}

// Scales the viewport's 0 to 1 range to the rectangle's own units: (0.5, 0.25) on an 800 by 600
// rectangle gives (400, 150).
Vector2 TasksPointersScreen::ConvertViewportToRectPosition(const RectTransform& rect,
                                                           Vector2 viewportPosition) {
    return {viewportPosition.x * rect.Width(), viewportPosition.y * rect.Height()};
}

void TasksPointersScreen::OnLateUpdate() {
    if (!_initialized) return;
    Engine::GameObject* player = _playerTransform.Get();
    Engine::Camera* camera = _camera.Get();
    if (!player || !camera) return;
    // These lists hold plain pointers meant for this frame only, so they are emptied before
    // anything is placed. Placing also resets each visible widget to its unshifted position, which
    // keeps the shifts of the spreading step from adding up over frames.
    _shown.clear();
    _shownArrows.clear();
    for (size_t i = 0; i < _task.size(); ++i) {
        DrawTask(_task[i].Get(), _pointers[i].Get(), _arrows[i].Get(), player->GetTransform(),
                 *camera);
    }
    if (_showExit) DrawExitPointer(player->GetTransform(), *camera);
    if (RectTransform* own = _rectTransform.Get()) {
        // Labels first: a task in view matters more than one out of it.
        std::vector<Engine::UI::Rect> taken = OtherTexts(*own);
        SpreadLabels(*own, taken);
        SpreadArrows(*own, taken);
    }
}

bool TasksPointersScreen::IsHiddenFromCamera(const Engine::Camera& camera, Vector3 point) {
    const Vector3 eye = camera.GetTransform().Position();
    const Vector3 towards = point - eye;
    const float length = Engine::Math::Magnitude(towards);
    // A point at the eye has no direction to cast along, and dividing by its length would fail, so
    // it counts as visible.
    if (length <= Engine::Math::Epsilon) return false;
    // Triggers are passed through: a task point is one, and so are the characters' sensors.
    Engine::RaycastHit hit;
    constexpr float Slack = 0.3f;  // the marked thing's own surface around its point
    // For a point 5 units away the ray stops at 4.7, so a collider within the last 0.3 doesn't
    // hide it. Nearer than the slack, the length is held at 0 rather than going negative.
    return Engine::Physics::Raycast(eye, towards / length, hit, std::max(0.0f, length - Slack),
                                    Engine::Physics::DefaultRaycastLayers,
                                    Engine::QueryTriggers::Ignore);
}

// Leaves at most one of the two widgets visible: none for a closed or missing task, the label for
// a point in view, the arrow otherwise. Visibility is judged at the pointer point, while the
// label's distance is measured to the task itself.
void TasksPointersScreen::DrawTask(GameplayTask* task, TaskPointer* pointer, RectTransform* arrow,
                                   const Engine::Transform& player,
                                   const Engine::Camera& camera) {
    if (!task || task->Completed || !task->Active) {
        SetShown(pointer, false);
        SetShown(arrow, false);
        return;
    }
    Vector3 pointerPoint = task->PointerPoint().Position();
    // A task behind a wall gets the arrow: guided to, never seen through the wall.
    if (IsPointOnScreen(camera.WorldToScreenPoint(pointerPoint)) &&
        !IsHiddenFromCamera(camera, pointerPoint)) {
        SetShown(arrow, false);
        if (!pointer) return;
        if (Engine::UI::Text* name = pointer->NameField()) name->SetText(task->Name());
        PlaceLabel(*pointer, pointerPoint, task->GetTransform().Position(), player, camera);
        return;
    }
    SetShown(pointer, false);
    if (arrow) PlaceArrow(*arrow, pointerPoint, player);
}

// The exit has no arrow, so its label is hidden whenever the point is off screen or behind
// something.
void TasksPointersScreen::DrawExitPointer(const Engine::Transform& player,
                                          const Engine::Camera& camera) {
    TaskPointer* pointer = _exitPointer.Get();
    Engine::GameObject* pointerPoint = _exitPointerPoint.Get();
    Engine::GameObject* exit = _levelExit.Get();
    if (!pointer) return;
    if (!pointerPoint || !exit) {
        SetShown(pointer, false);
        return;
    }
    Vector3 point = pointerPoint->GetTransform().Position();
    if (!IsPointOnScreen(camera.WorldToScreenPoint(point)) || IsHiddenFromCamera(camera, point)) {
        SetShown(pointer, false);
        return;
    }
    PlaceLabel(*pointer, point, exit->GetTransform().Position(), player, camera);
}

void TasksPointersScreen::PlaceLabel(TaskPointer& pointer, Vector3 pointerPoint, Vector3 target,
                                     const Engine::Transform& player,
                                     const Engine::Camera& camera) {
    // Has to come before the spreading step, which measures only active texts, and it also brings
    // back a label that step hid in the previous frame.
    SetShown(&pointer, true);
    const float away = Engine::Math::Distance(player.Position(), target);
    if (Engine::UI::Text* distance = pointer.DistanceField()) {
        distance->SetText(FormatDistance(away));
    }
    // Recorded even when the label turns out to have no rectangle; SpreadLabels passes over such
    // entries.
    _shown.push_back({&pointer, away});
    RectTransform* label = RectTransform::Of(pointer);
    RectTransform* screen = _rectTransform.Get();
    if (!label || !screen) return;
    label->SetAnchoredPosition(
        ConvertViewportToRectPosition(*screen, Vector2(camera.WorldToViewportPoint(pointerPoint))));
}

void TasksPointersScreen::PlaceArrow(RectTransform& arrow, Vector3 pointerPoint,
                                     const Engine::Transform& player) {
    SetShown(&arrow, true);
    _shownArrows.push_back(&arrow);
    Vector3 direction = HorizontalDirection(player.Position(), pointerPoint);
    // Positive to the player's right; the arrow's +X starts pointing up the screen.
    float angle = Engine::Math::SignedAngle(player.Forward(), direction, Engine::Math::Up);
    // A task straight ahead has angle 0, so the arrow turns to 90 and points up; one directly to
    // the right has angle 90, so it turns to 0 and points right. The rotation must be set before
    // Right() is read below, as the position follows from it.
    arrow.SetEulerAngles({0, 0, 90 - angle});

    Vector2 screen = Engine::Screen::Size();
    Vector3 right = arrow.Right();
    // Puts the arrow on an ellipse touching the screen edges. On 1920 by 1080, pointing right
    // gives (1920, 540) and pointing up gives (960, 1080), before the offset pulls it in.
    float x = screen.x * 0.5f + screen.x * 0.5f * right.x;
    float y = screen.y * 0.5f + screen.y * 0.5f * right.y;
    // Pixels into the screen rectangle's units (1 on an unscaled canvas): a scaled canvas
    // would pull the arrows to the middle. The offset is in those units, so it keeps clear of
    // the same controls on every screen.
    const RectTransform* own = _rectTransform.Get();
    const Vector2 perUnit = own && own->Width() > 0 && own->Height() > 0
                                ? Vector2(screen.x / own->Width(), screen.y / own->Height())
                                : Vector2(1);
    // With 1920 pixels across a 960-unit rectangle there are 2 pixels per unit, so an offset of 50
    // units becomes 100 pixels. x is then held between 100 and 1820, which is 50 to 910 once
    // divided back into units.
    const Vector2 offset = _arrowsOffset * perUnit;
    // Lower bound last: an offset wider than half the screen must not reverse the range.
    x = std::max(std::min(x, screen.x - offset.x), offset.x);
    y = std::max(std::min(y, screen.y - offset.y), offset.y);
    arrow.SetAnchoredPosition(Vector2(x, y) / perUnit);
}

namespace {

using Engine::UI::Rect;

// A picture larger than this share of the screen is an overlay, not a control to keep clear of.
constexpr float OverlayShare = 0.2f;

// A rectangle's screen corners in the units of `screen` (from its bottom-left corner).
Rect InUnitsOf(const RectTransform& screen, const RectTransform& rect) {
    // Corners 0 and 3 span the width, so their distance over Width() is the world size of one
    // unit, used for both axes. If that is 2 and the screen starts at 0, a rectangle from 200 to
    // 300 becomes one from 100 to 150.
    const auto base = screen.WorldCorners();
    const float perUnit =
        screen.Width() > 0 ? (base[3].x - base[0].x) / screen.Width() : 1.0f;
    const auto c = rect.WorldCorners();
    // Taking the extremes of all four corners gives an upright box that also encloses a turned
    // rectangle, such as an arrow.
    Vector2 lo(std::min({c[0].x, c[1].x, c[2].x, c[3].x}), std::min({c[0].y, c[1].y, c[2].y, c[3].y}));
    Vector2 hi(std::max({c[0].x, c[1].x, c[2].x, c[3].x}), std::max({c[0].y, c[1].y, c[2].y, c[3].y}));
    const Vector2 origin(base[0].x, base[0].y);
    const float scale = perUnit > 0 ? perUnit : 1.0f;
    return Rect{.min = (lo - origin) / scale, .size = (hi - lo) / scale};
}

// A text's ink in the screen's units; empty when it shows nothing.
std::optional<Rect> TextInk(const RectTransform& screen, const Engine::UI::Text& text) {
    if (text.GetText().empty() || !text.GetGameObject().ActiveInHierarchy()) return std::nullopt;
    const RectTransform* rect = RectTransform::Of(text);
    if (!rect) return std::nullopt;
    const Rect box = InUnitsOf(screen, *rect);
    // The font size is in the text's own units; the screen's are the canvas's as well.
    return Engine::UI::EstimateInk(text.GetText(), text.FontSize(), text.Alignment(), box);
}

Rect Union(const Rect& a, const Rect& b) {
    const Vector2 lo = glm::min(a.min, b.min), hi = glm::max(a.Max(), b.Max());
    return Rect{.min = lo, .size = hi - lo};
}

bool IsFree(const Rect& box, const std::vector<Rect>& taken) {
    return std::none_of(taken.begin(), taken.end(),
                        [&](const Rect& other) { return Engine::UI::Intersects(box, other); });
}

}  // namespace

// Collects the boxes that labels and arrows must keep clear of. Without a canvas above the screen
// the list is empty, and the widgets then avoid only each other.
std::vector<Rect> TasksPointersScreen::OtherTexts(const RectTransform& screen) const {
    std::vector<Rect> taken;
    const auto* canvas = GetGameObject().GetComponentInParent<Engine::UI::Canvas>();
    if (!canvas) return taken;
    const float screenArea = screen.Width() * screen.Height();
    Engine::UI::VisitWidgets(*canvas, [&](const Engine::UI::WidgetView& view) {
        // The inherited alpha and the graphic's own are multiplied, so 0.1 and 0.05 make 0.005 and
        // the widget is ignored as invisible.
        if (!view.graphic || view.alpha * view.graphic->DrawColor().a <= 0.01f) return;
        // The labels and arrows live under this object and are added once they are placed; counted
        // here, each would collide with itself.
        if (view.rect->IsChildOf(GetTransform())) return;
        if (const auto* text = dynamic_cast<const Engine::UI::Text*>(view.graphic)) {
            if (std::optional<Rect> ink = TextInk(screen, *text)) taken.push_back(*ink);
            // Texts leave before the size test, so the ink of a large text still counts.
            return;
        }
        // The controls' pictures (the joystick's ring, the buttons); not the overlays that
        // cover the screen.
        const Rect box = InUnitsOf(screen, *view.rect);
        // On a screen of 960 by 540 units the limit is 103680 square units: a 400 by 250 picture
        // is avoided, a 400 by 300 one is not.
        if (box.size.x * box.size.y < OverlayShare * screenArea) taken.push_back(box);
    });
    return taken;
}

// Arrows are handled in task order, so an earlier one keeps its spot and later ones give way. Each
// placed arrow joins `taken` for those after it.
void TasksPointersScreen::SpreadArrows(const RectTransform& screen, std::vector<Rect>& taken) {
    const Vector2 size(screen.Width(), screen.Height());
    const Vector2 lo = _arrowsOffset, hi = size - _arrowsOffset;
    for (RectTransform* arrow : _shownArrows) {
        const Rect box = InUnitsOf(screen, *arrow);
        const Vector3 right = arrow->Right();
        // Along the edge it stands on (up and down the sides, left and right at the top and
        // bottom) and, when the edge is full there, a step in towards the middle.
        const bool side = std::abs(right.x) >= std::abs(right.y);
        // One step is the arrow's own size plus a gap of 6, so a 40-unit arrow moves 46 and just
        // clears an equal neighbour.
        const Vector2 along = side ? Vector2(0, box.size.y + 6) : Vector2(box.size.x + 6, 0);
        // The sign points away from the edge: an arrow pointing right moves left, one pointing up
        // moves down.
        const Vector2 inward = side ? Vector2(right.x > 0 ? -(box.size.x + 6) : box.size.x + 6, 0)
                                    : Vector2(0, right.y > 0 ? -(box.size.y + 6) : box.size.y + 6);
        const Vector2 at = arrow->AnchoredPosition();
        constexpr int Steps = 10, Inward = 4;
        // Up to 21 spots along the edge are tried in each of 5 rows, the edge itself first. If
        // none is free, the arrow stays where PlaceArrow put it and isn't added to `taken`.
        bool placed = false;
        for (int m = 0; m <= Inward && !placed; ++m) {
            for (int k = 0; k <= 2 * Steps; ++k) {
                // 0, +1, -1, +2, -2, ...
                const float step = float((k + 1) / 2) * (k % 2 ? 1.0f : -1.0f);
                const Vector2 shift = along * step + inward * float(m);
                const Vector2 moved = at + shift;
                // The unshifted spot is exempt from the limits because PlaceArrow has already
                // clamped it. Rounding, or an offset wider than half the screen, could otherwise
                // reject it.
                if (k + m > 0 &&
                    (moved.x < lo.x || moved.x > hi.x || moved.y < lo.y || moved.y > hi.y))
                    continue;
                const Rect candidate{.min = box.min + shift, .size = box.size};
                if (!IsFree(candidate, taken)) continue;
                arrow->SetAnchoredPosition(moved);
                taken.push_back(candidate);
                placed = true;
                break;
            }
        }
    }
}

void TasksPointersScreen::SpreadLabels(const RectTransform& screen, std::vector<Rect>& taken) {
    if (_shown.empty()) return;
    // Nearer labels choose first, so it is the farther ones that are lifted, shortened or hidden.
    // The stable sort keeps equally distant labels in drawing order, so they don't swap places
    // from frame to frame.
    std::stable_sort(_shown.begin(), _shown.end(),
                     [](const ShownLabel& a, const ShownLabel& b) { return a.distance < b.distance; });
    for (const ShownLabel& shown : _shown) {
        TaskPointer& pointer = *shown.pointer;
        RectTransform* label = RectTransform::Of(pointer);
        Engine::UI::Text* name = pointer.NameField();
        if (!label) continue;
        // An earlier frame may have switched the name off, and TextInk returns nothing for an
        // inactive text, so it is switched on before measuring.
        if (name) name->GetGameObject().SetActive(true);
        // The label's parts as they stand: the distance and icon always, the name when whole.
        Engine::UI::Text* distance = pointer.DistanceField();
        std::optional<Rect> brief = distance ? TextInk(screen, *distance) : std::nullopt;
        Engine::UI::Image* iconImage = pointer.PointerIcon();
        if (const RectTransform* icon = iconImage ? RectTransform::Of(*iconImage) : nullptr) {
            const Rect mark = InUnitsOf(screen, *icon);
            brief = brief ? Union(*brief, mark) : mark;
        }
        std::optional<Rect> whole = brief;
        if (std::optional<Rect> ink = name ? TextInk(screen, *name) : std::nullopt) {
            whole = whole ? Union(*whole, *ink) : *ink;
        }
        // A label with neither a visible distance nor an icon has no short form to fall back on,
        // so it keeps its projected position and reserves no space.
        if (!whole || !brief) continue;
        const float step = whole->size.y + 4;
        const Vector2 at = label->AnchoredPosition();
        struct Choice {
            bool withName;
            float lift;
        };
        bool placed = false;
        // In order of preference: whole in place, whole lifted, without the name in place, without
        // the name lifted. A whole label 40 units high is lifted by 44, and a short form 20 high
        // by 24.
        for (Choice choice : {Choice{true, 0}, Choice{true, step}, Choice{false, 0},
                              Choice{false, brief->size.y + 4}}) {
            Rect box = choice.withName ? *whole : *brief;
            // The box and the label are in the same units, so one lift moves both and the box
            // needs no measuring again.
            box.min.y += choice.lift;
            if (!IsFree(box, taken)) continue;
            if (name) name->GetGameObject().SetActive(choice.withName);
            label->SetAnchoredPosition({at.x, at.y + choice.lift});
            taken.push_back(box);
            placed = true;
            break;
        }
        // The hiding lasts for this frame only, since PlaceLabel shows the label again while its
        // point is in view.
        if (!placed) SetShown(&pointer, false);
    }
}

// Empties the three parallel lists together so that the next Initialize starts its indices at 0.
// Widgets that are already gone read as null and are skipped. _shown and _shownArrows can keep
// their old pointers, because OnLateUpdate returns early until Initialize and then clears them
// before use.
void TasksPointersScreen::OnDisable() {
    _initialized = false;
    if (TaskHint* hint = _taskHint.Get()) hint->Clear();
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
    // Dropping the reference at once lets the next ShowExitMarker build a new label.
    _exitPointer = nullptr;
}

}  // namespace Shadehold::UserInterface::Gameplay::Tasks
