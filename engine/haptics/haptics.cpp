/*
 * Passes pulses from the static facade through the current runtime's service to one replaceable
 * back end, stamping each with the time and frame on the way.
 */
#include "engine/haptics/haptics.h"

#include <algorithm>

#include "engine/core/runtime.h"

namespace Engine {

int RecordingHapticsBackend::Count(HapticStrength strength) const {
    return int(std::count_if(_pulses.begin(), _pulses.end(),
                             [&](const HapticPulse& pulse) { return pulse.strength == strength; }));
}

HapticsService::HapticsService(Runtime& runtime)
    : _runtime(runtime), _backend(std::make_unique<RecordingHapticsBackend>()) {}

void HapticsService::SetBackend(std::unique_ptr<HapticsBackend> backend) {
    // The back end is never left null, so Pulse and Backend can use it unchecked.
    _backend = backend ? std::move(backend) : std::make_unique<RecordingHapticsBackend>();
}

RecordingHapticsBackend* HapticsService::Recording() const {
    return dynamic_cast<RecordingHapticsBackend*>(_backend.get());
}

void HapticsService::Pulse(HapticStrength strength) {
    // Dropped pulses aren't kept for later, and a recording doesn't show them.
    if (!_enabled) return;
    const Clocks& clocks = _runtime.GetClocks();
    _backend->Pulse(
        {.strength = strength, .time = clocks.unscaledTime, .frame = clocks.frameCount});
}

void Haptics::Pulse(HapticStrength strength) {
    Runtime::Current().GetService<HapticsService>().Pulse(strength);
}

}  // namespace Engine
