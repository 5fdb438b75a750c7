/*
 * Turns joystick interaction into two independent loops, one for movement and one for rotation.
 * The joystick's event reaches SetActive, which starts or stops the loops its two flags allow.
 * Each loop hands the rigid body to the derived class's step, which can call ReadDirection to
 * refresh the shared direction.
 */
#include "game/framework_template/joystick_mover.h"

#include <cmath>

#include "engine/physics/rigidbody.h"
#include "engine/sequence/wait.h"
#include "engine/ui/joystick.h"

namespace Brightkit {

JoystickMover::JoystickMover(JoystickMoverDef def)
    : _speed(def.speed),
      _rigidbody(def.rigidbody),
      _isMove(def.isMove),
      _isRotation(def.isRotation),
      _joystick(def.joystick) {}

Engine::Vector3 JoystickMover::Direction(float horizontal, float vertical) {
    return Engine::Math::Forward * vertical + Engine::Math::Right * horizontal;
}

Engine::Quaternion JoystickMover::TargetRotation(float horizontal, float vertical) {
    // Horizontal goes first so that the angle is measured from forward towards the right: a stick
    // at (0, 1) gives 0 degrees, (1, 0) gives 90 and (0, -1) gives 180.
    return Engine::Math::Euler(0, std::atan2(horizontal, vertical) * Engine::Math::Rad2Deg, 0);
}

void JoystickMover::OnEnable() {
    if (auto* joystick = _joystick.Get())
        joystick->OnInteraction.Add(this, &JoystickMover::SetActive);
}

void JoystickMover::OnDisable() {
    if (auto* joystick = _joystick.Get())
        joystick->OnInteraction.Remove(this, &JoystickMover::SetActive);
}

void JoystickMover::SetActive(bool isActive) {
    if (_isMove) SetActiveMove(isActive);
    if (_isRotation) SetActiveRotation(isActive);
}

void JoystickMover::SetActiveMove(bool isActive) {
    // Stopping first, even on a start, keeps a repeated start from leaving two loops moving one
    // body.
    _moveSequence.Stop();
    if (!isActive) {
        // The derived class gets its chance to settle the body here, even if no loop was running.
        if (auto* body = _rigidbody.Get()) OnMoveStopped(*body);
        return;
    }
    _moveSequence = Engine::StartSequence(*this, MoveSequence());
}

void JoystickMover::SetActiveRotation(bool isActive) {
    _rotationSequence.Stop();
    if (isActive) _rotationSequence = Engine::StartSequence(*this, RotationSequence());
}

float JoystickMover::Horizontal() const {
    const auto* joystick = _joystick.Get();
    return joystick ? joystick->Horizontal() : 0.0f;
}

float JoystickMover::Vertical() const {
    const auto* joystick = _joystick.Get();
    return joystick ? joystick->Vertical() : 0.0f;
}

void JoystickMover::ReadDirection() {
    _direction = Direction(Horizontal(), Vertical());
}

Engine::Sequence JoystickMover::MoveSequence() {
    while (true) {
        // The wait precedes the step, so starting the loop moves nothing by itself. The body is
        // looked up again on each pass; while there is none, the loop idles instead of ending.
        co_await Engine::WaitPhysicsStep();
        if (auto* body = _rigidbody.Get()) MoveStep(*body);
    }
}

Engine::Sequence JoystickMover::RotationSequence() {
    while (true) {
        co_await Engine::WaitPhysicsStep();
        if (auto* body = _rigidbody.Get()) RotationStep(*body);
    }
}

}  // namespace Brightkit
