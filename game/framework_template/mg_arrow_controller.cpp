/*
 * Builds a looping rotation tween when needed and controls it through a stored handle and id.
 * StartRotate creates it paused, sets the start angle and plays it; StopRotate kills it by id.
 */
#include "game/framework_template/mg_arrow_controller.h"

#include "engine/core/transform.h"
#include "game/framework_template/tween_uid_internal.h"

namespace MG::Arrow {

namespace Tw = Engine::Tweening;

void MGArrowController::StartRotate() {
    // A start while the sequence is active builds no second one; it sets the start angle again and
    // plays the existing one.
    if (!_rotateSequence.IsActive()) {
        const MGArrowAnimationData& data = _animationData;
        _uid = Brightkit::Detail::NewTweenUid("MGArrowController");
        _rotateSequence = Tw::CreateSequence()
                              .Append(Tw::LocalRotate(GetTransform(), data.endPosition,
                                                      data.durationInSeconds, data.rotateMode)
                                          .SetEase(data.ease))
                              .SetLoops(-1, data.loopType)
                              .SetId(_uid)
                              .Pause();
    }
    // The start angle is not part of the tween, so it is set here: by default z goes to 60 and the
    // tween heads for -60.
    GetTransform().SetLocalEulerAngles(_animationData.startPosition);
    _rotateSequence.Play();
}

void MGArrowController::StopRotate() {
    Tw::KillById(_uid);
    // With the handle cleared, the next start builds a new sequence under a new id.
    _rotateSequence = {};
}

void MGArrowController::SetActiveRotation(bool isActive) {
    if (isActive) {
        StartRotate();
    } else {
        StopRotate();
    }
}

float MGArrowController::Position() const {
    return GetTransform().LocalEulerAngles().z;
}

}  // namespace MG::Arrow
