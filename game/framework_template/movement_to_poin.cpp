/*
 * Builds one tween sequence through the points and keeps track of step and direction as its cycles
 * end. StartMove creates the sequence or resumes the existing one, OnCycleEnd advances the step
 * and sends the direction, and StopMove discards the sequence so that the next start builds a new
 * one.
 */
#include "game/framework_template/movement_to_poin.h"

#include "engine/core/game_object.h"
#include "game/framework_template/tween_uid_internal.h"

namespace Brightkit {

namespace Tw = Engine::Tweening;

MovementToPoin::MovementToPoin(MovementToPoinDef def)
    : _loopCount(def.loopCount),
      _loopType(def.loopType),
      _movementType(def.movementType),
      _delay(def.delay),
      _durationMove(def.durationMove),
      _isMoveOnStart(def.isMoveOnStart) {
    for (Engine::GameObject* point : def.pointArray) _pointArray.emplace_back(point);
}

void MovementToPoin::OnStart() {
    SetActiveMove(_isMoveOnStart);
}

void MovementToPoin::SetActiveMove(bool isActive) {
    if (isActive) {
        StartMove();
    } else {
        StopMove();
    }
}

Engine::Vector3 MovementToPoin::PointPosition(int index) const {
    const Engine::GameObject* point = _pointArray[size_t(index)].Get();
    // While the sequence is being built, the fallback for a missing point is the object's starting
    // position.
    return point ? point->GetTransform().Position() : _prevPosition;
}

void MovementToPoin::StartMove() {
    if (!_moveSequence.IsActive()) {
        if (_pointArray.empty()) return;
        // Must be set before the loop, because PointPosition can fall back on it.
        _prevPosition = GetTransform().Position();
        _moveSequence = Tw::CreateSequence();
        // Positions are read once here, so moving a point later does not change a sequence already
        // built.
        for (int index = 0; index < int(_pointArray.size()); ++index) {
            _moveSequence.Append(Tw::Move(GetTransform(), PointPosition(index), _durationMove));
        }
        _uid = Detail::NewTweenUid("MovementToPoin");
        _moveSequence.SetLoops(_loopCount, _loopType)
            .AppendInterval(_delay)
            .SetDelay(_delay)
            .SetEase(_movementType)
            .OnStepComplete([self = Engine::Ref<MovementToPoin>(this)] {
                // The reference is checked in case a cycle completes after the object is gone.
                if (self) self->OnCycleEnd();
            })
            .SetId(_uid)
            .SetTarget(Tw::TweenTarget(GetTransform()))
            .Pause();
    }
    _moveSequence.Play();
}

void MovementToPoin::OnCycleEnd() {
    // With 3 points the step runs 1, 2, 0, 1 and so on.
    _currentStep = _currentStep + 1 >= int(_pointArray.size()) ? 0 : _currentStep + 1;
    // Must run before _prevPosition is overwritten, or the point would be compared with itself and
    // never count as forward.
    CheckPositionAndSendEvent(_currentStep, 0);
    _prevPosition = PointPosition(_currentStep);
}

void MovementToPoin::CheckPositionAndSendEvent(int positionIndex, float delayInSeconds) {
    if (positionIndex < 0 || positionIndex >= int(_pointArray.size())) return;
    // Going from x 2 to x 5 is forward; equal x is not.
    _isMoveForward = _prevPosition.x < PointPosition(positionIndex).x;
    OnMoveForward.Invoke(_isMoveForward, delayInSeconds);
}

void MovementToPoin::StopMove() {
    if (!_moveSequence.IsActive()) return;
    Tw::KillById(_uid);
    _moveSequence = {};
    _currentStep = 0;
}

}  // namespace Brightkit
