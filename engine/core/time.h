#pragma once
// Clocks of a run, all in seconds. The runtime advances them once per frame; headless runs
// step a fixed frame time so every clock replays exactly.

#include <chrono>
#include <cstdint>
#include <functional>

namespace Engine {

struct Clocks {
    float deltaTime = 0;          // scaled frame time (the fixed step inside physics steps)
    float unscaledDeltaTime = 0;  // frame time without the time scale
    double time = 0;              // game clock: sum of scaled frame times
    double unscaledTime = 0;      // sum of unscaled frame times
    double realTime = 0;          // real time since start, never scaled nor capped
    double fixedTime = 0;         // game time of the last physics step
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    int64_t frameCount = 0;
    bool inFixedStep = false;
    int targetFrameRate = -1;  // frames per second the platform's loop aims at; <= 0: no cap
};

// Static view of the current runtime's clocks.
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float GameTime();  // game clock (scaled)
    static float UnscaledTime();
    static double RealTime();
    static float TimeScale();
    static void SetTimeScale(float scale);  // negative values are taken as 0
    static float FixedDeltaTime();
    static int64_t FrameCount();
    // The frame rate the desktop loop caps at (headless runs ignore it); <= 0: as fast as it
    // goes.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    // Wall-clock date and time (for dates and schedules only; injectable for tests).
    static std::chrono::system_clock::time_point Now();
};

}  // namespace Engine
