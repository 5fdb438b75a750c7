/*
 * Moves and turns a body by setting its next position and rotation. MoveStep reads the stick
 * before it uses _direction.
 */
#include "game/framework_template/move_by_joystic_controller.h"

#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"

namespace Brightkit {

Engine::Vector3 MoveByJoysticController::NextPosition(Engine::Vector3 current,
                                                      Engine::Vector3 direction, float speed,
                                                      float stepTime, float timeSinceStart) {
    // At speed 5, a 0.02 s step and direction (1, 0, 0), the target lies 0.1 ahead; half a second
    // into the run the body covers 0.05 of it.
    return Engine::Math::Lerp(current, current + direction * stepTime * speed,
                              Engine::Math::Clamp01(timeSinceStart));
}

void MoveByJoysticController::MoveStep(Engine::Rigidbody& body) {
    ReadDirection();
    body.MovePosition(NextPosition(body.Position(), _direction, _speed,
                                   Engine::Time::FixedDeltaTime(), Engine::Time::GameTime()));
}

void MoveByJoysticController::RotationStep(Engine::Rigidbody& body) {
    body.MoveRotation(TargetRotation(Horizontal(), Vertical()));
}

}  // namespace Brightkit
