/*
 * Turns the frame's queued pointer events into calls on widget handlers. Each event is routed by
 * pointer id: a press hit-tests the canvases from the top, picks the handlers up the parent chain
 * and opens a record; moves and the release act on that record, which the release removes.
 * Handlers may change the scene or re-enter this code, so targets are held in Refs, records are
 * looked up again after calls, and event data is passed as copies. Selection is shared by all
 * pointers and follows presses.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_tree.h"

namespace Engine::UI {
namespace {

template <class Handler>
bool HasHandler(const GameObject& object) {
    // An object that is inactive or has only disabled handlers does not count, so FindHandler goes
    // on to its parent.
    if (!object.ActiveInHierarchy()) return false;
    for (const auto& component : object.Components()) {
        if (component->IsActiveAndEnabled() && dynamic_cast<Handler*>(component.get())) {
            return true;
        }
    }
    return false;
}

// The first object from `from` up through its parents with an enabled handler.
template <class Handler>
GameObject* FindHandler(GameObject* from) {
    for (Transform* t = from ? &from->GetTransform() : nullptr; t; t = t->Parent()) {
        if (HasHandler<Handler>(t->GetGameObject())) return &t->GetGameObject();
    }
    return nullptr;
}

// Calls `call` on every enabled handler of the object; handlers may add components, change
// activity or destroy objects while this runs.
template <class Handler, class Call>
void Execute(GameObject* object, Call&& call) {
    if (!object) return;
    Ref<GameObject> alive(object);
    // The size and the Ref are read again on each pass, because a handler may add components or
    // destroy the object.
    for (size_t i = 0; alive && i < object->Components().size(); ++i) {
        Component* component = object->Components()[i].get();
        if (!component->IsActiveAndEnabled() || !object->ActiveInHierarchy()) continue;
        if (auto* handler = dynamic_cast<Handler*>(component)) call(*handler);
    }
}

GameObject* ObjectOf(Graphic* graphic) {
    return graphic ? &graphic->GetGameObject() : nullptr;
}

}  // namespace

EventSystem::EventSystem(Runtime& runtime) : _input(runtime.GetService<Input>()) {}

EventSystem& EventSystem::Get() {
    return Runtime::Current().GetService<EventSystem>();
}

void EventSystem::Register(Canvas& canvas) {
    // Removing first keeps one entry per canvas and puts a re-enabled canvas last, hence on top
    // among equal sorting orders.
    Unregister(canvas);
    _canvases.emplace_back(&canvas);
}

void EventSystem::Unregister(Canvas& canvas) {
    // Entries whose canvas no longer exists are dropped along the way.
    std::erase_if(_canvases, [&](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
}

std::vector<Canvas*> EventSystem::Canvases() const {
    std::vector<Canvas*> canvases;
    for (const Ref<Canvas>& c : _canvases) {
        if (c && c->IsActiveAndEnabled()) canvases.push_back(c.Get());
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    return canvases;
}

Graphic* EventSystem::Raycast(Vector2 screenPoint) const {
    std::vector<Canvas*> canvases = Canvases();
    // Canvases are sorted bottom to top, so the walk runs in reverse and the first hit is the
    // topmost one.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if (Graphic* hit = RaycastCanvas(**it, screenPoint)) return hit;
    }
    return nullptr;
}

void EventSystem::SetSelected(GameObject* object) {
    if (_selected.Get() == object) return;
    GameObject* previous = _selected.Get();
    // Set before any handler runs, so OnDeselect already sees the new selection. If it selects
    // something else, the check below keeps the outdated object from getting OnSelect.
    _selected = object;
    Execute<IDeselectHandler>(previous, [](IDeselectHandler& h) { h.OnDeselect(); });
    if (_selected.Get() == object) {
        Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
    }
}

EventSystem::PointerRecord* EventSystem::Find(int pointerId) {
    for (PointerRecord& record : _pointers) {
        if (record.pointerId == pointerId) return &record;
    }
    return nullptr;
}

void EventSystem::Press(const PointerEvent& event) {
    PointerRecord fresh;
    fresh.pointerId = event.pointerId;
    fresh.lastPosition = event.position;
    fresh.data = PointerEventData{
        .pointerId = event.pointerId, .position = event.position, .pressPosition = event.position};
    // Stored before selection runs handlers, so a re-entrant look-up finds this pointer.
    _pointers.push_back(fresh);
    int id = event.pointerId;

    GameObject* hit = ObjectOf(Raycast(event.position));
    // Pressing where nothing selectable is found passes null and so clears the selection.
    SetSelected(FindHandler<ISelectHandler>(hit));

    // Handlers run between these steps, so the record is looked up again after each call.
    GameObject* press = FindHandler<IPointerDownHandler>(hit);
    GameObject* click = FindHandler<IPointerClickHandler>(hit);
    GameObject* drag = FindHandler<IDragHandler>(hit);
    PointerRecord* record = Find(id);
    if (!record) return;
    // Without a down handler the click object stands in, so Release has something to match and
    // still clicks it.
    record->press = press ? press : click;
    record->click = click;
    record->drag = drag;
    record->eligibleForClick = true;
    if (press) {
        PointerEventData data = record->data;
        Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
        // Handlers got a copy; the drag threshold setting is the one change carried back into the
        // record.
        if (PointerRecord* r = Find(id)) r->data.useDragThreshold = data.useDragThreshold;
    }
}

void EventSystem::Move(PointerRecord& record, const PointerEvent& event) {
    int id = record.pointerId;
    // The delta is measured from the previous event, whereas the threshold below is measured from
    // the press position.
    record.data.delta = event.position - record.lastPosition;
    record.data.position = event.position;
    record.lastPosition = event.position;
    if (!record.drag) return;

    if (!record.data.dragging) {
        float moved = glm::length(event.position - record.data.pressPosition);
        // Small movements of a press are not a drag; a down handler can clear useDragThreshold to
        // start dragging on the first move.
        if (record.data.useDragThreshold && moved < _dragThreshold) return;
        record.data.dragging = true;
        PointerEventData data = record.data;
        Execute<IBeginDragHandler>(record.drag.Get(),
                                   [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        PointerRecord* r = Find(id);
        if (!r) return;
        // When another object takes the drag, the pressed one gets its pointer-up now and loses
        // the click. If both are the same object, the press stays and a click is still possible.
        if (r->press && r->press != r->drag) {
            GameObject* press = r->press.Get();
            r->press.Reset();
            r->eligibleForClick = false;
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        }
    }
    PointerRecord* r = Find(id);
    if (!r || !r->drag) return;
    PointerEventData data = r->data;
    Execute<IDragHandler>(r->drag.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::Release(PointerRecord& record, const PointerEvent& event) {
    record.data.delta = event.position - record.lastPosition;
    record.data.position = event.position;
    // Copied because the erase below destroys what `record` refers to. With the record gone first,
    // handlers can no longer find this pointer.
    PointerRecord done = record;
    std::erase_if(_pointers, [&](const PointerRecord& r) { return r.pointerId == done.pointerId; });

    PointerEventData data = done.data;
    Execute<IPointerUpHandler>(done.press.Get(),
                               [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // Hit-tested after the pointer-up handlers, so changes they made to the scene count.
    GameObject* releaseClick = FindHandler<IPointerClickHandler>(ObjectOf(Raycast(event.position)));
    // The null check matters: a destroyed press target and a release over nothing would otherwise
    // compare equal.
    if (done.eligibleForClick && done.press && done.press.Get() == releaseClick) {
        Execute<IPointerClickHandler>(releaseClick,
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (data.dragging) {
        Execute<IEndDragHandler>(done.drag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
}

void EventSystem::Route(const PointerEvent& event) {
    PointerRecord* record = Find(event.pointerId);
    switch (event.phase) {
        case PointerPhase::Press:
            // A second press of a pointer already down is ignored, as are moves and releases
            // without a press.
            if (!record) Press(event);
            break;
        case PointerPhase::Move:
            if (record) Move(*record, event);
            break;
        case PointerPhase::Release:
            if (record) Release(*record, event);
            break;
    }
}

void EventSystem::RunStage(FrameStage) {
    // Canvases are fitted first, so hit tests use the current screen size.
    for (Canvas* canvas : Canvases()) canvas->Refresh();
    // The handlers may queue more input; that waits for the next frame.
    std::vector<PointerEvent> events = _input.PointerEvents();
    for (const PointerEvent& event : events) Route(event);
}

}  // namespace Engine::UI
