#pragma once
// Haptic pulses (a short rumble on a hit or a catch). The game calls the static facade
// Haptics::MediumImpact(); the HapticsService of the current runtime forwards the pulse to
// its back end while haptics are on. The desktop game installs a back end on its gamepad
// rumble; the default back end records every pulse, so headless runs and tests can read them.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/service.h"

namespace Engine {

class Runtime;

enum class HapticStrength { Light, Medium, Heavy };

struct HapticPulse {
    HapticStrength strength = HapticStrength::Medium;
    double time = 0;    // unscaled seconds since the run began
    int64_t frame = 0;  // frame count when it was asked for
};

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void Pulse(const HapticPulse& pulse) = 0;
};

class RecordingHapticsBackend final : public HapticsBackend {
public:
    void Pulse(const HapticPulse& pulse) override { _pulses.push_back(pulse); }
    const std::vector<HapticPulse>& Pulses() const { return _pulses; }
    int Count(HapticStrength strength) const;

private:
    std::vector<HapticPulse> _pulses;
};

class HapticsService final : public Service {
public:
    explicit HapticsService(Runtime& runtime);

    // Replaces the back end; null puts a fresh recording back end in place.
    void SetBackend(std::unique_ptr<HapticsBackend> backend);
    HapticsBackend& Backend() const { return *_backend; }
    // The recording back end when it is the one in place, else null.
    RecordingHapticsBackend* Recording() const;

    // The player's vibration switch; while off, pulses are dropped.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }

    void Pulse(HapticStrength strength);

private:
    Runtime& _runtime;
    std::unique_ptr<HapticsBackend> _backend;
    bool _enabled = true;
};

// Static view of the current runtime's haptics service.
class Haptics {
public:
    static void Pulse(HapticStrength strength);
    static void LightImpact() { Pulse(HapticStrength::Light); }
    static void MediumImpact() { Pulse(HapticStrength::Medium); }
    static void HeavyImpact() { Pulse(HapticStrength::Heavy); }
};

}  // namespace Engine
