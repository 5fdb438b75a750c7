/*
 * Turns commands into a queue of planned frames and feeds them to Input one per Advance. Commands
 * check and update the planned state at once, while Advance updates the queued state as events
 * really go out. Cancel relies on that second state to return to what Input has been told.
 */
#include "engine/input/scripted_pointer.h"

#include "engine/core/assert.h"

namespace Engine {

void ScriptedPointer::Press(Vector2 at) {
    SHADEHOLD_ASSERT(!_plannedDown, "the scripted finger is already down");
    _plan.push_back({PointerPhase::Press, at});
    _plannedDown = true;
    _plannedPosition = _plannedPressPosition = at;
}

void ScriptedPointer::MoveTo(Vector2 to) {
    SHADEHOLD_ASSERT(_plannedDown, "a scripted finger moves only while it is down");
    _plan.push_back({PointerPhase::Move, to});
    _plannedPosition = to;
}

void ScriptedPointer::DragTo(Vector2 to, int frames) {
    SHADEHOLD_ASSERT(frames >= 1, "a drag takes at least one frame");
    // Copied first, because each MoveTo changes _plannedPosition. From x 0 to 10 in 4 frames gives
    // 2.5, 5, 7.5 and 10.
    Vector2 from = _plannedPosition;
    for (int frame = 1; frame <= frames; ++frame) {
        // The last step lands exactly on `to`, whatever the rounding of the ones before.
        MoveTo(frame == frames ? to : glm::mix(from, to, float(frame) / float(frames)));
    }
}

void ScriptedPointer::Hold(int frames) {
    for (int frame = 0; frame < frames; ++frame) _plan.push_back({std::nullopt, _plannedPosition});
}

void ScriptedPointer::Release() {
    SHADEHOLD_ASSERT(_plannedDown, "the scripted finger is not down");
    _plan.push_back({PointerPhase::Release, _plannedPosition});
    _plannedDown = false;
}

void ScriptedPointer::Tap(Vector2 at) {
    Press(at);
    Release();
}

void ScriptedPointer::Cancel() {
    _plan.clear();
    // Rewinding to the queued state comes before Release, which asserts on the planned state and
    // releases at the planned position.
    _plannedDown = _queuedDown;
    _plannedPosition = _queuedPosition;
    _plannedPressPosition = _queuedPressPosition;
    if (_queuedDown) Release();
}

bool ScriptedPointer::Advance() {
    if (_plan.empty()) return false;
    PlannedFrame frame = _plan.front();
    _plan.pop_front();
    // A hold frame uses up its turn without an event, and still counts as played.
    if (!frame.phase) return true;
    _input.QueuePointer({_pointerId, frame.position, *frame.phase});
    _queuedPosition = frame.position;
    if (*frame.phase == PointerPhase::Press) {
        _queuedDown = true;
        _queuedPressPosition = frame.position;
    }
    if (*frame.phase == PointerPhase::Release) _queuedDown = false;
    return true;
}

}  // namespace Engine
