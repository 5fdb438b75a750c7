/*
 * Owns one rotation tween, built by the first StartRotate and kept until StopRotate kills it. The
 * tween gets its angle, duration and loop settings when it is built, so changed values reach the
 * motion only through a stop followed by a start. The delayed direction change keeps to that
 * order.
 */
#include "game/framework_template/rotator.h"

#include <cmath>

#include "engine/sequence/wait.h"

namespace Brightkit {

namespace Tw = Engine::Tweening;

namespace {
int WholeMilliseconds(float seconds) {
    // The cast drops any fraction: 0.25 s gives 250 ms, 0.0015 s gives 1 ms.
    return int(seconds * 1000);
}
}  // namespace

Rotator::Rotator(RotatorDef def)
    : _loopCount(def.loopCount),
      _loopType(def.loopType),
      _rotationType(def.rotationType),
      _delay(def.delay),
      _durationRotate(def.durationRotate),
      _isRotateOnStart(def.isRotateOnStart),
      _rotationAngle(def.rotationAngle) {}

void Rotator::OnStart() {
    if (_isRotateOnStart) StartRotate();
}

void Rotator::SetActiveRotation(bool isActive) {
    if (isActive) {
        StartRotate();
    } else {
        StopRotate();
    }
}

void Rotator::StartRotate() {
    // An active tween is only resumed, so repeated starts do not stack rotations.
    if (!_rotateTween.IsActive()) {
        _rotateTween = Tw::LocalRotate(GetTransform(), _rotationAngle, _durationRotate,
                                       Tw::RotateMode::WorldAxisAdd)
                           .SetLoops(_loopCount, _loopType)
                           .SetEase(_rotationType)
                           .SetDelay(_delay)
                           .SetAutoKill(false)
                           .Pause();
    }
    _rotateTween.Play();
}

void Rotator::StopRotate() {
    _rotateTween.Kill();
    // With the killed handle dropped, the next start builds a new tween from the current fields.
    _rotateTween = {};
}

void Rotator::ChangeDirection(bool isForward, float delayInSeconds, float duration,
                              float additionalDelayInSeconds) {
    ChangeDirectionAfterDelays(isForward, delayInSeconds, duration, additionalDelayInSeconds);
}

Engine::Task Rotator::ChangeDirectionAfterDelays(bool isForward, float delayInSeconds,
                                                 float duration, float additionalDelayInSeconds) {
    co_await Engine::StopWhenDestroyed(*this);
    co_await Engine::DelayMilliseconds(WholeMilliseconds(additionalDelayInSeconds));
    _durationRotate = duration;
    for (int axis = 0; axis < 3; ++axis) {
        float& angle = _rotationAngle[axis];
        // From (0, 90, 0), backward gives (0, -90, 0), and forward then brings back (0, 90, 0).
        angle = isForward ? std::fabs(angle) : -angle;
    }
    // The old tween still holds the previous angle and duration, so it goes before the second
    // wait.
    StopRotate();
    co_await Engine::DelayMilliseconds(WholeMilliseconds(delayInSeconds));
    StartRotate();
}

}  // namespace Brightkit
