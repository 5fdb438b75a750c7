/*
 * Holds the settings and state of an object moved through a list of points. OnStart passes the
 * start flag to SetActiveMove, which picks StartMove or StopMove. The step and direction change as
 * cycles end, and can be polled or received through OnMoveForward.
 */
#pragma once
// Moves its object along authored points with one looping tween sequence, and reports at the
// end of every cycle whether the next leg heads towards +x.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/tween/tween.h"

namespace Engine {
class GameObject;
}

namespace Brightkit {

struct MovementToPoinDef {
    int loopCount = -1;  // -1: endless
    Engine::Tweening::LoopType loopType = Engine::Tweening::LoopType::Restart;
    Engine::Tweening::Ease movementType = Engine::Tweening::Ease::Linear;
    // Used twice: as the delay of the whole sequence and as the interval appended after the last
    // point.
    float delay = 0;
    float durationMove = 1;  // seconds per point
    bool isMoveOnStart = false;
    std::vector<Engine::GameObject*> pointArray{};
};

class MovementToPoin : public Engine::Component {
public:
    explicit MovementToPoin(MovementToPoinDef def = {});

    // Carries whether the next point has a larger x, then the delay given to
    // CheckPositionAndSendEvent, which is 0 at a cycle's end.
    Engine::Event<bool, float> OnMoveForward;
    Engine::Event<bool> OnIdle;

    virtual void StartMove();
    virtual void CheckPositionAndSendEvent(int positionIndex, float delayInSeconds);
    // Kills the sequence instead of pausing it, so the step returns to 0.
    virtual void StopMove();
    void SetActiveMove(bool isActive);

    bool IsMoving() const { return _moveSequence.IsPlaying(); }
    int CurrentStep() const { return _currentStep; }
    bool IsMoveForward() const { return _isMoveForward; }

    void OnStart() override;

private:
    void OnCycleEnd();
    Engine::Vector3 PointPosition(int index) const;

    int _loopCount;
    Engine::Tweening::LoopType _loopType;
    Engine::Tweening::Ease _movementType;
    float _delay;
    float _durationMove;
    bool _isMoveOnStart;
    std::vector<Engine::Ref<Engine::GameObject>> _pointArray;
    Engine::Tweening::TweenId _uid;
    // The position the next direction is judged from: the object's own at the start, then the
    // current step's point.
    Engine::Vector3 _prevPosition{0};
    bool _isMoveForward = false;
    int _currentStep = 0;
    Engine::Tweening::Sequence _moveSequence;
};

}  // namespace Brightkit
