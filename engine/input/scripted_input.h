#pragma once
// A hand of scripted fingers (scripted_pointer.h) and the frame loop that plays them: each
// frame, every finger queues its next planned event, then the runtime runs the frame. Tests
// and the headless autopilot step the game through this instead of Runtime::Step so that
// the fingers keep pace with the frames.

#include <memory>
#include <vector>

#include "engine/input/scripted_pointer.h"

namespace Engine {

class Runtime;

class ScriptedInput {
public:
    // Fingers get ids from FirstPointerId up, clear of the platform's touch ids.
    static constexpr int FirstPointerId = 100;

    // `runtime` outlives the hand.
    explicit ScriptedInput(Runtime& runtime);
    ScriptedInput(const ScriptedInput&) = delete;
    ScriptedInput& operator=(const ScriptedInput&) = delete;

    // The index-th finger (0 up), made on first use with id FirstPointerId + index; the
    // reference stays valid as long as the hand.
    ScriptedPointer& Finger(int index);

    // Queues every finger's event for the coming frame (for loops that step the runtime
    // themselves).
    void Advance();
    // Advance, then one frame of the runtime.
    void Step();
    void RunFrames(int count);
    // Steps until every finger's plan is played (the frame of the last event included), at
    // most `maxFrames`; returns the frames run.
    int RunUntilIdle(int maxFrames);
    bool Idle() const;

private:
    Runtime& _runtime;
    std::vector<std::unique_ptr<ScriptedPointer>> _fingers;
};

}  // namespace Engine
