#pragma once
// The real-time pace of the desktop frame loop: frames at most at the target rate, and the
// length of each frame handed to the runtime, clamped so a stall (a breakpoint, a dragged
// window, a slow load) does not advance the game by seconds at once.
//
// The clock and the sleep are injected: the game uses the steady clock and the thread's
// sleep, tests a clock of their own that the sleep advances.

#include <functional>

namespace Engine {

struct FramePacing {
    double targetFrameTime = 1.0 / 60.0;  // seconds; the cap: no frame is shorter
    double maximumFrameTime = 0.1;        // seconds; the clamp after a stall
};

class FramePacer {
public:
    using Clock = std::function<double()>;      // seconds, never going back
    using Sleep = std::function<void(double)>;  // seconds to wait, above 0

    // The steady clock and the thread's sleep.
    explicit FramePacer(FramePacing pacing = {});
    FramePacer(FramePacing pacing, Clock clock, Sleep sleep);

    // Waits until the target frame time has passed since the previous frame began, then
    // begins the next frame and returns its length in seconds (the first frame: the
    // target), at most the maximum frame time.
    double NextFrame();

private:
    FramePacing _pacing;
    Clock _clock;
    Sleep _sleep;
    double _frameStart = 0;
    bool _started = false;
};

}  // namespace Engine
