/*
 * Keeps a growing row of scripted fingers in step with the runtime's frames. Step queues one
 * planned frame per finger before the runtime runs, so the events are there when that frame reads
 * input.
 */
#include "engine/input/scripted_input.h"

#include <algorithm>

#include "engine/core/assert.h"
#include "engine/core/runtime.h"

namespace Engine {

ScriptedInput::ScriptedInput(Runtime& runtime) : _runtime(runtime) {}

ScriptedPointer& ScriptedInput::Finger(int index) {
    SHADEHOLD_ASSERT(index >= 0, "finger indices count from 0");
    Input& input = _runtime.GetService<Input>();
    while (int(_fingers.size()) <= index) {
        // Fills any gap below the index: Finger(2) on an empty hand makes ids 100, 101 and 102.
        _fingers.push_back(
            std::make_unique<ScriptedPointer>(input, FirstPointerId + int(_fingers.size())));
    }
    return *_fingers[size_t(index)];
}

void ScriptedInput::Advance() {
    for (const auto& finger : _fingers) finger->Advance();
}

void ScriptedInput::Step() {
    Advance();
    _runtime.Step();
}

void ScriptedInput::RunFrames(int count) {
    for (int frame = 0; frame < count; ++frame) Step();
}

int ScriptedInput::RunUntilIdle(int maxFrames) {
    int frames = 0;
    // With nothing planned this returns 0 without running a frame.
    while (!Idle() && frames < maxFrames) {
        Step();
        ++frames;
    }
    return frames;
}

bool ScriptedInput::Idle() const {
    return std::all_of(_fingers.begin(), _fingers.end(),
                       [](const auto& finger) { return finger->Idle(); });
}

}  // namespace Engine
