/*
 * Answers each static time query from the clocks of the runtime that is current at that moment,
 * caching nothing, while the setters write to those same clocks.
 */
#include "engine/core/time.h"

#include <algorithm>

#include "engine/core/runtime.h"

namespace Engine {
namespace {
const Clocks& Read() {
    return Runtime::Current().GetClocks();
}
}  // namespace

float Time::DeltaTime() {
    const Clocks& c = Read();
    // Inside a physics step code sees the fixed step, 0.02 s by default, whatever the frame took;
    // elsewhere it gets the scaled frame time.
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::UnscaledDeltaTime() {
    return Read().unscaledDeltaTime;
}
float Time::GameTime() {
    // The clock is kept in double and narrowed on return.
    return float(Read().inFixedStep ? Read().fixedTime : Read().time);
}
float Time::UnscaledTime() {
    return float(Read().unscaledTime);
}
double Time::RealTime() {
    return Read().realTime;
}
float Time::TimeScale() {
    return Read().timeScale;
}
int Time::TargetFrameRate() {
    return Read().targetFrameRate;
}

void Time::SetTimeScale(float scale) {
    Runtime::Current().MutableClocks().timeScale = std::max(0.0f, scale);
}
float Time::FixedDeltaTime() {
    return Read().fixedDeltaTime;
}
int64_t Time::FrameCount() {
    return Read().frameCount;
}
std::chrono::system_clock::time_point Time::Now() {
    return Runtime::Current().WallClock()();
}

void Time::SetTargetFrameRate(int framesPerSecond) {
    Runtime::Current().MutableClocks().targetFrameRate = framesPerSecond;
}

}  // namespace Engine
