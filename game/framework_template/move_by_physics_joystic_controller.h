#pragma once
// Physical joystick movement: each physics step the velocity is smoothed towards
// direction × speed while the horizontal speed is below the speed, and the body is spun
// towards the stick's direction; letting go of the move stops the body.

#include "game/framework_template/joystick_mover.h"

namespace Brightkit {

struct MoveByPhysicsJoysticControllerDef {
    JoystickMoverDef mover{};
    float intervalRotation = 0.1f;  // seconds the turn is spread over, > 0
    float smoothVal = 0.2f;         // smoothing time of the velocity
};

class MoveByPhysicsJoysticController final : public JoystickMover {
public:
    explicit MoveByPhysicsJoysticController(MoveByPhysicsJoysticControllerDef def = {});

    // The velocity smoothed towards direction × speed (no maximum speed) while speed exceeds
    // the horizontal speed; otherwise `velocity` unchanged (and the smoothing state too).
    static Engine::Vector3 NextVelocity(Engine::Vector3 velocity, Engine::Vector3 direction,
                                        float speed, Engine::Vector3& refVelocity, float smoothTime,
                                        float stepTime);
    // Unit axis × 0.9 × the turn from `current` to `target` in radians ÷ interval (angles above
    // 180 degrees taken the other way); `axis` receives the turn's axis. No turn for a
    // zero-length or non-finite axis.
    static Engine::Vector3 AngularVelocityTowards(Engine::Quaternion current,
                                                  Engine::Quaternion target, float interval,
                                                  Engine::Vector3& axis);

    void SetSpeed(float speed) { _speed = speed; }
    Engine::Vector3 AxisRotation() const { return _axisRotation; }

protected:
    void MoveStep(Engine::Rigidbody& body) override;
    void RotationStep(Engine::Rigidbody& body) override;
    void OnMoveStopped(Engine::Rigidbody& body) override;

private:
    float _intervalRotation;
    Engine::Vector3 _axisRotation{0, 1, 0};
    Engine::Vector3 _refVelocity{0};
    float smoothVal;
};

}  // namespace Brightkit
