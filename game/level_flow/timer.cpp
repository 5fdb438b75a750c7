/*
 * Adds up running time, ticking on the way and stopping at the full length.
 */
#include "game/level_flow/timer.h"

namespace Shadehold::Base {

void Timer::Update(float deltaTime) {
    if (!_isRunning) return;
    _elapsedTime += deltaTime;
    _timeSinceLastTick += deltaTime;
    if (_timeSinceLastTick >= TickInterval) {
        // The excess is dropped: a tick at 0.25 restarts from 0, not 0.05.
        _timeSinceLastTick = 0;
        if (_onTick) _onTick();
    }
    if (_elapsedTime >= _maxTime) _isRunning = false;
}

void Timer::AddTime(float time) {
    if (IsFinished()) return;
    _maxTime += time;
}

}  // namespace Shadehold::Base
