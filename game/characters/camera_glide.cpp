/*
 * Builds one sequence from two tweens of equal length, the rotation joined to the move; the
 * target's pose is read when the sequence is built, not on later frames.
 */
#include "game/characters/camera_glide.h"

#include "engine/core/transform.h"
#include "engine/tween/tween.h"

namespace Shadehold::Characters {

Engine::Tweening::Sequence GlideTo(Engine::Transform& moving, const Engine::Transform& target,
                                   float seconds) {
    Engine::Tweening::Sequence sequence = Engine::Tweening::CreateSequence();
    sequence.Append(Engine::Tweening::Move(moving, target.Position(), seconds));
    sequence.Join(Engine::Tweening::Rotate(moving, target.Rotation(), seconds));
    return sequence;
}

}  // namespace Shadehold::Characters
