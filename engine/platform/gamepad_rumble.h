#pragma once
// The haptics back end of the desktop game: each pulse rumbles the open gamepad, stronger
// and longer for a heavier pulse; without a gamepad a pulse does nothing.

#include "engine/haptics/haptics.h"
#include "engine/platform/platform_events.h"

namespace Engine {

class GamepadRumble final : public HapticsBackend {
public:
    // `events` outlives the back end (it holds the gamepad).
    explicit GamepadRumble(PlatformEvents& events) : _events(events) {}
    void Pulse(const HapticPulse& pulse) override { _events.Rumble(pulse.strength); }

private:
    PlatformEvents& _events;
};

}  // namespace Engine
