/*
 * Buffers raw pointer, key, mouse and text input, then turns it into one frame's state when
 * RunStage runs. The Queue methods only append, so what readers see stays fixed between stages.
 * RunStage first drops or resets last frame's results, then replays the pointer queue through
 * Apply in arrival order, followed by keys, mouse buttons, motion, gamepad and text. Apply keeps
 * the per-pointer states and the primary pointer's flags and position in step.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <utility>

#include "engine/core/runtime.h"

namespace Engine {

Input& Input::Get() {
    return Runtime::Current().GetService<Input>();
}

void Input::QueuePointer(PointerEvent event) {
    _queuedPointers.push_back(event);
}

void Input::QueueKey(Key key, bool down) {
    _queuedKeys.push_back({uint8_t(key), down});
}

void Input::QueueMouseButton(MouseButton button, bool down) {
    _queuedMouseButtons.push_back({uint8_t(button), down});
}

void Input::QueueText(std::string_view utf8) {
    _queuedText.append(utf8);
}

// The result points into _pointers, so it holds only until a new press grows the list or the next
// RunStage erases from it.
const PointerState* Input::FindPointer(int pointerId) const {
    for (const PointerState& p : _pointers) {
        if (p.pointerId == pointerId) return &p;
    }
    return nullptr;
}

// Reuses the const search; casting const away is valid because this object is itself non-const
// here.
PointerState* Input::Find(int pointerId) {
    return const_cast<PointerState*>(std::as_const(*this).FindPointer(pointerId));
}

// Pointers released this frame are still listed, so the list's size would count too many.
int Input::PointersDown() const {
    return int(std::count_if(_pointers.begin(), _pointers.end(),
                             [](const PointerState& p) { return p.down; }));
}

bool Input::PrimaryPointerHeld() const {
    return std::any_of(_pointers.begin(), _pointers.end(),
                       [](const PointerState& p) { return p.down && p.primary; });
}

void Input::Apply(const PointerEvent& event) {
    PointerState* state = Find(event.pointerId);
    switch (event.phase) {
        case PointerPhase::Press: {
            // A repeated press must not reset pressPosition or make the pointer primary again.
            if (state && state->down) return;
            // Counted before this pointer is marked down, otherwise it would count itself and no
            // press could be primary. With one finger held, a second gets false, and it stays
            // non-primary even after the first lifts.
            bool primary = PointersDown() == 0;
            if (!state) {
                _pointers.push_back({});
                state = &_pointers.back();
            }
            *state = PointerState{.pointerId = event.pointerId,
                                  .position = event.position,
                                  .pressPosition = event.position,
                                  .down = true,
                                  .primary = primary,
                                  .pressedThisFrame = true};
            if (primary) {
                _primaryPressed = true;
                _primaryPosition = event.position;
            }
            break;
        }
        case PointerPhase::Move:
            if (!state || !state->down) {
                // A hovering mouse moves the primary position only while no primary pointer is
                // held, so it cannot pull the position away from a finger.
                if (event.pointerId == MousePointerId && !PrimaryPointerHeld()) {
                    _primaryPosition = event.position;
                }
                return;
            }
            state->position = event.position;
            if (state->primary) _primaryPosition = event.position;
            break;
        case PointerPhase::Release:
            if (!state || !state->down) return;
            state->position = event.position;
            state->down = false;
            // Needs no later reset: the entry is no longer down, so the next RunStage erases it.
            state->releasedThisFrame = true;
            if (state->primary) {
                _primaryReleased = true;
                _primaryPosition = event.position;
            }
            break;
    }
    // Reached only by accepted events; the early returns above keep dropped ones and hover moves
    // out of the frame's list.
    _frameEvents.push_back(event);
}

void Input::RunStage(FrameStage) {
    // Pointers that went up last frame are forgotten; the others start the frame fresh.
    std::erase_if(_pointers, [](const PointerState& p) { return !p.down; });
    for (PointerState& p : _pointers) p.pressedThisFrame = false;
    _primaryPressed = _primaryReleased = false;
    _frameEvents.clear();
    for (ButtonState& k : _keys) k.NewFrame();
    for (ButtonState& b : _mouseButtons) b.NewFrame();

    std::vector<PointerEvent> pointers;
    // Empties the queue before any event is applied; the events are then worked from the local
    // copy.
    pointers.swap(_queuedPointers);
    for (const PointerEvent& event : pointers) Apply(event);

    for (const QueuedButton& queued : _queuedKeys) _keys[queued.index].Apply(queued.down);
    _queuedKeys.clear();
    for (const QueuedButton& queued : _queuedMouseButtons) {
        _mouseButtons[queued.index].Apply(queued.down);
    }
    _queuedMouseButtons.clear();
    _mouseMotion = std::exchange(_queuedMouseMotion, Vector2(0));
    _gamepad.ApplyQueued();
    _frameText.clear();
    // The cleared frame string goes back to the queue, so its buffer can be reused and no text is
    // copied.
    _frameText.swap(_queuedText);
}

}  // namespace Engine
