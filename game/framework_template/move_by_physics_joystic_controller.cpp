/*
 * Steers a body through its linear and angular velocity. MoveStep reads the stick and passes the
 * body's present velocity through NextVelocity, while RotationStep turns the angle still to go
 * into a spin. _refVelocity carries the smoothing from one step to the next, so the same variable
 * must be passed each time.
 */
#include "game/framework_template/move_by_physics_joystic_controller.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"

namespace Brightkit {

MoveByPhysicsJoysticController::MoveByPhysicsJoysticController(
    MoveByPhysicsJoysticControllerDef def)
    : JoystickMover(def.mover), _intervalRotation(def.intervalRotation), smoothVal(def.smoothVal) {}

Engine::Vector3 MoveByPhysicsJoysticController::NextVelocity(Engine::Vector3 velocity,
                                                             Engine::Vector3 direction, float speed,
                                                             Engine::Vector3& refVelocity,
                                                             float smoothTime, float stepTime) {
    const float horizontalSpeed = Engine::Math::Magnitude({velocity.x, 0, velocity.z});
    // Vertical speed is left out of the limit: at speed 5 a velocity of (3, -2, 4) has horizontal
    // speed 5 and comes back unchanged. The negated test also returns early when either value is
    // NaN.
    if (!(speed > horizontalSpeed)) return velocity;
    return Engine::Math::SmoothDamp(velocity, direction * speed, refVelocity, smoothTime, stepTime);
}

Engine::Vector3 MoveByPhysicsJoysticController::AngularVelocityTowards(Engine::Quaternion current,
                                                                       Engine::Quaternion target,
                                                                       float interval,
                                                                       Engine::Vector3& axis) {
    float angle = 0;
    // Target times the inverse of current is the rotation that, applied after current, gives
    // target.
    Engine::Math::ToAngleAxis(target * glm::inverse(current), angle, axis);
    const bool finite = std::isfinite(axis.x) && std::isfinite(axis.y) && std::isfinite(axis.z);
    // Keeps a non-finite axis from reaching the body as a non-finite spin.
    if (!finite) return Engine::Vector3(0);
    // A turn of 270 becomes -90, a quarter turn the other way.
    if (angle > 180) angle -= 360;
    // 90 degrees over 0.1 s gives about 14.1 radians per second; the factor 0.9 aims slightly
    // short of the full turn.
    return Engine::Math::Normalize(axis) * 0.9f * angle * Engine::Math::Deg2Rad / interval;
}

void MoveByPhysicsJoysticController::MoveStep(Engine::Rigidbody& body) {
    ReadDirection();
    body.SetVelocity(NextVelocity(body.Velocity(), _direction, _speed, _refVelocity, smoothVal,
                                  Engine::Time::FixedDeltaTime()));
}

void MoveByPhysicsJoysticController::RotationStep(Engine::Rigidbody& body) {
    body.SetAngularVelocity(AngularVelocityTowards(body.Rotation(),
                                                   TargetRotation(Horizontal(), Vertical()),
                                                   _intervalRotation, _axisRotation));
}

void MoveByPhysicsJoysticController::OnMoveStopped(Engine::Rigidbody& body) {
    body.SetVelocity(Engine::Vector3(0));
}

}  // namespace Brightkit
