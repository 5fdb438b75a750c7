#pragma once
// Base of the two joystick movers: while a finger uses the joystick, a move sequence and a
// rotation sequence act once per physics step on the rigid body; both stop when it lets go.
// The per-step formulas are static functions of the derived movers, so they read as written.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/sequence/sequence.h"

namespace Engine {
class Rigidbody;
}
namespace Engine::UI {
class Joystick;
}

namespace Brightkit {

struct JoystickMoverDef {
    float speed = 5;
    bool isMove = true;
    bool isRotation = true;
    Engine::UI::Joystick* joystick = nullptr;
    Engine::Rigidbody* rigidbody = nullptr;
};

class JoystickMover : public Engine::Component {
public:
    // World forward × vertical + world right × horizontal.
    static Engine::Vector3 Direction(float horizontal, float vertical);
    // Yaw atan2(horizontal, vertical) about the vertical axis; world forward for a centred stick.
    static Engine::Quaternion TargetRotation(float horizontal, float vertical);

    bool IsMove() const { return _isMove; }
    void SetIsMove(bool isMove) { _isMove = isMove; }
    bool IsRotation() const { return _isRotation; }
    void SetIsRotation(bool isRotation) { _isRotation = isRotation; }
    Engine::Vector3 CurrentDirection() const { return _direction; }
    bool IsMoving() const { return _moveSequence.IsRunning(); }
    bool IsRotating() const { return _rotationSequence.IsRunning(); }

    void OnEnable() override;
    void OnDisable() override;
    virtual void SetActive(bool isActive);
    virtual void SetActiveMove(bool isActive);
    virtual void SetActiveRotation(bool isActive);

protected:
    explicit JoystickMover(JoystickMoverDef def);

    virtual void MoveStep(Engine::Rigidbody& body) = 0;
    virtual void RotationStep(Engine::Rigidbody& body) = 0;
    virtual void OnMoveStopped(Engine::Rigidbody&) {}
    // Reads the stick into the direction.
    void ReadDirection();
    float Horizontal() const;
    float Vertical() const;

    float _speed;
    Engine::Ref<Engine::Rigidbody> _rigidbody;
    Engine::Vector3 _direction{0};

private:
    Engine::Sequence MoveSequence();
    Engine::Sequence RotationSequence();

    bool _isMove;
    bool _isRotation;
    Engine::Ref<Engine::UI::Joystick> _joystick;
    Engine::SequenceHandle _moveSequence;
    Engine::SequenceHandle _rotationSequence;
};

}  // namespace Brightkit
