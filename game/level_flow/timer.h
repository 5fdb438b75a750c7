#pragma once
// The countdown both game modes use for the hiding phase and the play time. It is created
// stopped, runs after Start, calls its one tick listener at most every 0.2 s of running time
// (at once on the first running update), and stops by itself when its length is reached.

#include <functional>

namespace Shadehold::Base {

class Timer {
public:
    // Seconds of running time between two ticks.
    static constexpr float TickInterval = 0.2f;

    explicit Timer(float time) : _maxTime(time) {}

    bool IsFinished() const { return _elapsedTime >= _maxTime; }
    // May be slightly negative after the last update.
    float RemainingTime() const { return _maxTime - _elapsedTime; }
    bool IsRunning() const { return _isRunning; }
    float ElapsedTime() const { return _elapsedTime; }
    float MaxTime() const { return _maxTime; }

    void Start() { _isRunning = true; }
    void Pause() { _isRunning = false; }
    void Update(float deltaTime);
    // Replaces the tick listener (an empty one removes it).
    void OnTick(std::function<void()> callback) { _onTick = std::move(callback); }
    void SetTime(float time) { _maxTime = time; }
    // Grows the length; nothing once finished.
    void AddTime(float time);
    // Elapsed time back to 0; nothing else changes.
    void Reset() { _elapsedTime = 0; }

private:
    float _maxTime;
    float _elapsedTime = 0;
    bool _isRunning = false;
    float _timeSinceLastTick = 1;  // so the first running update ticks
    std::function<void()> _onTick;
};

}  // namespace Shadehold::Base
