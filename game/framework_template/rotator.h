#pragma once
// Turns its object by an authored angle (added about the world axes) with a looping tween;
// ChangeDirection flips the turn's sense after real-time delays.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/sequence/task.h"
#include "engine/tween/tween.h"

namespace Brightkit {

struct RotatorDef {
    int loopCount = -1;
    Engine::Tweening::LoopType loopType = Engine::Tweening::LoopType::Incremental;
    Engine::Tweening::Ease rotationType = Engine::Tweening::Ease::Linear;
    float delay = 0;
    float durationRotate = 1;
    bool isRotateOnStart = false;
    Engine::Vector3 rotationAngle{0, 90, 0};  // Euler degrees per loop
};

class Rotator : public Engine::Component {
public:
    explicit Rotator(RotatorDef def = {});

    void StartRotate();
    void StopRotate();
    void SetActiveRotation(bool isActive);
    // After `additionalDelayInSeconds` of real time: forward makes every angle component
    // non-negative, backward flips every sign; the turn restarts `delayInSeconds` later with
    // the new duration.
    void ChangeDirection(bool isForward, float delayInSeconds, float duration,
                         float additionalDelayInSeconds);

    float DurationRotate() const { return _durationRotate; }
    bool IsrotateOnStart() const { return _isRotateOnStart; }
    Engine::Vector3 RotationAngle() const { return _rotationAngle; }
    bool IsRotating() const { return _rotateTween.IsPlaying(); }

    void OnStart() override;

private:
    Engine::Task ChangeDirectionAfterDelays(bool isForward, float delayInSeconds, float duration,
                                            float additionalDelayInSeconds);

    int _loopCount;
    Engine::Tweening::LoopType _loopType;
    Engine::Tweening::Ease _rotationType;
    float _delay;
    float _durationRotate;
    bool _isRotateOnStart;
    Engine::Vector3 _rotationAngle;
    Engine::Tweening::Tween _rotateTween;
};

}  // namespace Brightkit
