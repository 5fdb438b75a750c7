#pragma once
// Routes pointer input to widgets. Runs in FrameStage::RoutePointers, after the Input service
// has read the frame's events: fits every canvas to the screen, then takes the frame's pointer
// events in order and sends press, release, click, begin drag, drag and end drag to the
// topmost widget that takes them (see pointer_handlers.h, ui_tree.h). Every pointer (the
// mouse, each touch finger) is followed on its own, so several fingers work at once.
//
// Press: the hit object's select handler is selected, then the press handler gets
// OnPointerDown; the click and drag handlers are remembered. Moves: once the pointer has
// moved DragThreshold pixels from where it went down (at once when the press handler turned
// the threshold off) the drag handler gets OnBeginDrag, then OnDrag for that and every later
// move; if the drag went to another object than the press, the press object gets
// OnPointerUp at that moment and no click follows. Release: OnPointerUp to the press object,
// OnPointerClick when the release is over the same click handler, then OnEndDrag.

#include <vector>

#include "engine/core/object.h"
#include "engine/core/service.h"
#include "engine/input/input.h"
#include "engine/ui/pointer_handlers.h"

namespace Engine {
class GameObject;
class Runtime;
}  // namespace Engine

namespace Engine::UI {

class Canvas;
class Graphic;

class EventSystem final : public Service {
public:
    static constexpr float DefaultDragThreshold = 10;  // screen pixels

    explicit EventSystem(Runtime& runtime);
    static EventSystem& Get();  // of the current runtime

    float DragThreshold() const { return _dragThreshold; }
    void SetDragThreshold(float pixels) { _dragThreshold = pixels < 0 ? 0 : pixels; }

    // The topmost graphic that takes pointer events at a screen point, over every canvas.
    Graphic* Raycast(Vector2 screenPoint) const;
    bool IsPointerOverWidget(Vector2 screenPoint) const { return Raycast(screenPoint) != nullptr; }

    GameObject* Selected() const { return _selected.Get(); }
    // Deselects the previous object (IDeselectHandler), then selects this one (ISelectHandler).
    void SetSelected(GameObject* object);

    // Sends one pointer event now; the input phase does this for each of the frame's events.
    void Route(const PointerEvent& event);

    // Enabled canvases in draw order (first drawn first).
    std::vector<Canvas*> Canvases() const;
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

    FrameStages Stages() const override { return {FrameStage::RoutePointers}; }
    void RunStage(FrameStage stage) override;

private:
    struct PointerRecord {
        int pointerId = 0;
        Vector2 lastPosition{0};
        PointerEventData data;
        Ref<GameObject> press;
        Ref<GameObject> click;
        Ref<GameObject> drag;
        bool eligibleForClick = false;
    };
    PointerRecord* Find(int pointerId);
    void Press(const PointerEvent& event);
    void Move(PointerRecord& record, const PointerEvent& event);
    void Release(PointerRecord& record, const PointerEvent& event);

    Input& _input;
    float _dragThreshold = DefaultDragThreshold;
    std::vector<Ref<Canvas>> _canvases;
    std::vector<PointerRecord> _pointers;
    Ref<GameObject> _selected;
};

}  // namespace Engine::UI
