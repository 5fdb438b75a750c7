/*
 * Spins the object with an endlessly looping tween sequence that is built on demand and thrown
 * away on stop. The sequence handle tells whether one exists, and the id stored beside it is what
 * stopping kills by, so the two must change together.
 */
#include "game/framework_template/arrow_controller.h"

#include "engine/core/game_object.h"
#include "game/framework_template/tween_uid_internal.h"

namespace Brightkit {

namespace Tw = Engine::Tweening;

ArrowController::ArrowController(ArrowControllerDef def)
    : _delay(def.delay), _durationMove(def.durationMove), _isMoveOnStart(def.isMoveOnStart) {}

void ArrowController::OnStart() {
    SetActiveMove(_isMoveOnStart);
}

void ArrowController::SetActiveMove(bool isActive) {
    if (isActive) {
        StartMove();
    } else {
        StopMove();
    }
}

void ArrowController::StartMove() {
    // A second start while one is active only resumes it; building another would add two turns
    // together.
    if (!_moveSequence.IsActive()) {
        _uid = Detail::NewTweenUid("ArrowController");
        _moveSequence = Tw::CreateSequence()
                            .Append(Tw::LocalRotate(GetTransform(), {0, 0, 360}, _durationMove,
                                                    Tw::RotateMode::LocalAxisAdd)
                                        .SetEase(Tw::Ease::Linear))
                            .SetLoops(-1)
                            .SetEase(Tw::Ease::Linear)
                            .SetId(_uid);
    }
    _moveSequence.Play();
}

void ArrowController::StopMove() {
    if (!_moveSequence.IsActive()) return;
    Tw::KillById(_uid);
    // Clearing the handle makes the next start build a new sequence from the present angle.
    _moveSequence = {};
}

}  // namespace Brightkit
