#pragma once
// A scripted finger: a pointer id whose presses, moves and releases are planned ahead and
// queued through Input one frame at a time, so they reach the game through the same
// ReadInput and RoutePointers stages as the platform's events. Tests and the autopilot use
// it to play through the real controls instead of calling the logic behind them.
//
// Every command appends frames to the finger's plan; Advance() takes the next planned frame
// and queues its event (if any) for the coming ReadInput. A finger does one thing at a time:
// a command given while earlier ones are still planned starts after them. Commands read the
// finger's planned state (down or up, where), not the state already queued, so a script can
// be written ahead in one go. Positions are screen pixels (origin bottom-left, screen.h).
//
// Programmer errors assert: pressing a finger that is (planned) down, moving or releasing
// one that is up, a drag over fewer than one frame.

#include <deque>
#include <optional>

#include "engine/input/input.h"
#include "engine/math/math.h"

namespace Engine {

class ScriptedPointer {
public:
    // `input` outlives the finger; pointerId should be one the platform does not use (touch
    // fingers of the platform count from 0, so scripts may take high ids).
    ScriptedPointer(Input& input, int pointerId) : _input(input), _pointerId(pointerId) {}
    ScriptedPointer(const ScriptedPointer&) = delete;
    ScriptedPointer& operator=(const ScriptedPointer&) = delete;

    int PointerId() const { return _pointerId; }

    // --- Planned state: after every command given so far.
    bool Down() const { return _plannedDown; }
    Vector2 Position() const { return _plannedPosition; }
    // Where the finger went (or will go) down for its current touch.
    Vector2 PressPosition() const { return _plannedPressPosition; }
    // Frames still planned; 0 when Advance() has nothing more to queue.
    int PlannedFrames() const { return int(_plan.size()); }
    bool Idle() const { return _plan.empty(); }

    // --- Commands (each step is one frame).
    void Press(Vector2 at);
    void MoveTo(Vector2 to);
    // A straight drag from the planned position, one move per frame, reaching `to` on the
    // last of `frames` (≥ 1) frames.
    void DragTo(Vector2 to, int frames);
    void DragBy(Vector2 offset, int frames) { DragTo(_plannedPosition + offset, frames); }
    // Frames without an event: the finger stays where it is (down or up).
    void Hold(int frames);
    void Release();
    // Press, then release one frame later at the same point.
    void Tap(Vector2 at);
    // Forgets what is planned; a finger that has been queued down is released where it is
    // (next frame), so nothing stays pressed by a script that gave up.
    void Cancel();

    // Queues the next planned frame's event through Input; false when nothing was planned.
    bool Advance();

private:
    struct PlannedFrame {
        std::optional<PointerPhase> phase;  // none: a frame of holding still
        Vector2 position{0};
    };

    Input& _input;
    int _pointerId;
    std::deque<PlannedFrame> _plan;
    bool _plannedDown = false;
    Vector2 _plannedPosition{0};
    Vector2 _plannedPressPosition{0};
    // What has been queued so far (for Cancel).
    bool _queuedDown = false;
    Vector2 _queuedPosition{0};
    Vector2 _queuedPressPosition{0};
};

}  // namespace Engine
