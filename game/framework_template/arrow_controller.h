#pragma once
// The wheel's pointer: one full turn about its z axis per duration, endlessly, while moving;
// stopping leaves it where it is.

#include "engine/core/component.h"
#include "engine/tween/tween.h"

namespace Brightkit {

struct ArrowControllerDef {
    float delay = 0;
    float durationMove = 2;  // seconds per full turn
    bool isMoveOnStart = false;
};

class ArrowController : public Engine::Component {
public:
    explicit ArrowController(ArrowControllerDef def = {});

    virtual void StartMove();
    virtual void StopMove();
    void SetActiveMove(bool isActive);

    float Delay() const { return _delay; }
    bool IsMoveOnStart() const { return _isMoveOnStart; }
    void SetIsMoveOnStart(bool isMoveOnStart) { _isMoveOnStart = isMoveOnStart; }
    bool IsMoving() const { return _moveSequence.IsPlaying(); }

    void OnStart() override;

private:
    float _delay;
    float _durationMove;
    bool _isMoveOnStart;
    Engine::Tweening::TweenId _uid;
    Engine::Tweening::Sequence _moveSequence;
};

}  // namespace Brightkit
