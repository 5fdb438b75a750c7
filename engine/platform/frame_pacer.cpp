/*
 * Times each frame from the start of the previous one, sleeps off what is left of the target time
 * and returns the measured length, clamped.
 */
#include "engine/platform/frame_pacer.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace Engine {

namespace {

double SteadySeconds() {
    using Seconds = std::chrono::duration<double>;
    return Seconds(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SleepSeconds(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace

FramePacer::FramePacer(FramePacing pacing) : FramePacer(pacing, SteadySeconds, SleepSeconds) {}

FramePacer::FramePacer(FramePacing pacing, Clock clock, Sleep sleep)
    : _pacing(pacing), _clock(std::move(clock)), _sleep(std::move(sleep)) {}

double FramePacer::NextFrame() {
    if (!_started) {
        _started = true;
        _frameStart = _clock();
        return _pacing.targetFrameTime;
    }
    double now = _clock();
    const double wait = _pacing.targetFrameTime - (now - _frameStart);
    if (wait > 0) {
        _sleep(wait);
        // Read again because a sleep can overrun, and the real length is what counts.
        now = _clock();
    }
    const double length = now - _frameStart;
    // Stored unclamped, so a 3 s stall returns 0.1 by default and the rest is dropped, not caught
    // up later.
    _frameStart = now;
    return std::clamp(length, 0.0, _pacing.maximumFrameTime);
}

}  // namespace Engine
