#pragma once
// A pointer that swings by a local rotation from a start to an end angle, endlessly, by its
// authored animation data.

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/tween/tween.h"

namespace MG::Arrow {

struct MGArrowAnimationData {
    float delayInSeconds = 0;
    float durationInSeconds = 1;
    Engine::Tweening::Ease ease = Engine::Tweening::Ease::InOutSine;
    Engine::Tweening::LoopType loopType = Engine::Tweening::LoopType::Yoyo;
    Engine::Tweening::RotateMode rotateMode = Engine::Tweening::RotateMode::Fast;
    Engine::Vector3 startPosition{0, 0, 60};
    Engine::Vector3 endPosition{0, 0, -60};
};

class MGArrowController final : public Engine::Component {
public:
    explicit MGArrowController(MGArrowAnimationData animationData = {})
        : _animationData(animationData) {}

    void StartRotate();
    void StopRotate();
    void SetActiveRotation(bool isActive);
    // The local Euler z angle.
    float Position() const;
    bool IsRotating() const { return _rotateSequence.IsPlaying(); }

private:
    MGArrowAnimationData _animationData;
    Engine::Tweening::Sequence _rotateSequence;
    Engine::Tweening::TweenId _uid;
};

}  // namespace MG::Arrow
