#pragma once
// Kinematic joystick movement: each physics step the body moves by direction × step × speed
// (eased in over the first second of the run) and faces the stick's direction.

#include "game/framework_template/joystick_mover.h"

namespace Brightkit {

class MoveByJoysticController final : public JoystickMover {
public:
    explicit MoveByJoysticController(JoystickMoverDef def = {}) : JoystickMover(def) {}

    // `current` moved towards current + direction × stepTime × speed by the factor
    // clamp(timeSinceStart, 0, 1).
    static Engine::Vector3 NextPosition(Engine::Vector3 current, Engine::Vector3 direction,
                                        float speed, float stepTime, float timeSinceStart);

protected:
    void MoveStep(Engine::Rigidbody& body) override;
    void RotationStep(Engine::Rigidbody& body) override;
};

}  // namespace Brightkit
