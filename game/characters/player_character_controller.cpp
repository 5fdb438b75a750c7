/*
 * Connects a character to the player's camera, joystick and swipe area. Initialize stores the
 * inputs and subscribes to the joystick; from then on derived controls poll the input helpers in
 * their own updates, and OnDestroy removes the subscription. Before Initialize the helpers return
 * zero or false.
 */
#include "game/characters/player_character_controller.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/joystick.h"
#include "game/interface/swipe_controller.h"

namespace Shadehold::Characters {

using Engine::Vector2;
using Engine::Vector3;

PlayerCharacterController::PlayerCharacterController(PlayerCharacterControllerDef def)
    : _hideParts(def.hideParts.begin(), def.hideParts.end()),
      _cameraPoint(def.cameraPoint ? &def.cameraPoint->GetGameObject() : nullptr) {}

void PlayerCharacterController::Initialize(Engine::Camera& playerCamera,
                                           Engine::UI::Joystick& moveJoystick,
                                           UserInterface::SwipeController& swipeController) {
    for (const auto& part : _hideParts) {
        if (Engine::GameObject* object = part.Get()) object->SetActive(false);
    }
    // This virtual call comes before the inputs are stored, so an override of SetCamera can't use
    // the joystick or swipe area yet.
    SetCamera(playerCamera);
    _moveJoystick = moveJoystick;
    _swipeController = swipeController;
    // Runs last because the subscription needs the stored joystick.
    OnInitialized();
}

void PlayerCharacterController::OnInitialized() {
    if (Engine::UI::Joystick* joystick = _moveJoystick.Get()) {
        joystick->OnInteraction.Add(this, &PlayerCharacterController::OnMoveJoystickInteract);
    }
}

// A derived class that overrides this must call it, or the joystick keeps a handler for a
// destroyed object.
void PlayerCharacterController::OnDestroy() {
    if (Engine::UI::Joystick* joystick = _moveJoystick.Get()) {
        joystick->OnInteraction.Remove(this, &PlayerCharacterController::OnMoveJoystickInteract);
    }
}

Engine::Transform* PlayerCharacterController::CameraPoint() const {
    Engine::GameObject* point = _cameraPoint.Get();
    return point ? &point->GetTransform() : nullptr;
}

void PlayerCharacterController::SetCamera(Engine::Camera& playerCamera) {
    MountCamera(playerCamera, CameraPoint() ? *CameraPoint() : GetTransform());
}

void PlayerCharacterController::MountCamera(Engine::Camera& camera, Engine::Transform& mount) {
    Engine::Transform& transform = camera.GetTransform();
    transform.SetParent(&mount, false);
    // The pose is zeroed after parenting, so it is relative to the mount and the camera lands
    // exactly on it.
    transform.SetLocalPosition(Vector3(0));
    transform.SetLocalRotation(Engine::Math::Identity());
}

Vector3 PlayerCharacterController::CastJoystickDirection(Vector2 direction) {
    const float length = glm::length(direction);
    if (length <= Engine::Math::Epsilon) return Vector3(0);
    return {direction.x / length, 0, direction.y / length};
}

Vector3 PlayerCharacterController::GetMoveDirection() const {
    return GetTransform().Rotation() * CastJoystickDirection(JoystickDirection());
}

Vector2 PlayerCharacterController::JoystickDirection() const {
    Engine::UI::Joystick* joystick = _moveJoystick.Get();
    return joystick ? joystick->Direction() : Vector2(0);
}

bool PlayerCharacterController::SwipeTouched() const {
    UserInterface::SwipeController* swipe = _swipeController.Get();
    return swipe && swipe->Touched;
}

Vector2 PlayerCharacterController::SwipeDragDelta() const {
    UserInterface::SwipeController* swipe = _swipeController.Get();
    return swipe ? swipe->DragDelta : Vector2(0);
}

}  // namespace Shadehold::Characters
