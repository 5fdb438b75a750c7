#pragma once
// The base of the two player controls (PlayerSurvivor for hide mode, PlayerHunter for seek
// mode). It mounts the level's camera on the character, and turns the on-screen joystick's
// direction into a world direction relative to where the character faces. Inputs come from
// the gameplay page's movement joystick and swipe area.

#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace Engine {
class Camera;
class GameObject;
class Transform;
namespace UI {
class Joystick;
}
}  // namespace Engine
namespace Shadehold::UserInterface {
class SwipeController;
}

namespace Shadehold::Characters {

struct PlayerCharacterControllerDef {
    std::vector<Engine::GameObject*> hideParts{};  // hidden when the control is initialised
    Engine::Transform* cameraPoint = nullptr;      // where the survivor's camera is mounted
};

class PlayerCharacterController : public Engine::Component {
public:
    // Below this deflection (by length) the joystick does not move the character.
    static constexpr float MoveThreshold = 0.01f;
    // Below this swipe (fraction of the screen, by length) the character does not turn.
    static constexpr float RotateThreshold = 0.001f;

    explicit PlayerCharacterController(PlayerCharacterControllerDef def = {});

    // Called once by the mode's set-up.
    void Initialize(Engine::Camera& playerCamera, Engine::UI::Joystick& moveJoystick,
                    UserInterface::SwipeController& swipeController);

    // Makes the camera a child of the mount point at zero local pose.
    virtual void SetCamera(Engine::Camera& playerCamera);
    // The joystick direction as a unit vector on the ground plane, or zero.
    static Engine::Vector3 CastJoystickDirection(Engine::Vector2 direction);
    // The joystick's direction turned by the character's rotation (the joystick's up is the
    // character's forward).
    Engine::Vector3 GetMoveDirection() const;
    void OnMoveJoystickInteract(bool isInteract) { _movingJoystickInteract = isInteract; }

    Engine::Transform* CameraPoint() const;

    void OnDestroy() override;

protected:
    virtual void OnInitialized();
    // The joystick's direction and the swipe area's state, zero without them.
    Engine::Vector2 JoystickDirection() const;
    bool SwipeTouched() const;
    Engine::Vector2 SwipeDragDelta() const;
    void MountCamera(Engine::Camera& camera, Engine::Transform& mount);

    bool _movingJoystickInteract = false;

private:
    std::vector<Engine::Ref<Engine::GameObject>> _hideParts;
    Engine::Ref<Engine::GameObject> _cameraPoint;
    Engine::Ref<Engine::UI::Joystick> _moveJoystick;
    Engine::Ref<UserInterface::SwipeController> _swipeController;
};

}  // namespace Shadehold::Characters
