/*
 * Drives a hunter body from the player's input. Activation is passed on to the body, and each
 * frame the swipe and joystick state held by the base class becomes turn and move calls on it. The
 * body is held by a reference that is checked at each use, so without one the input does nothing.
 */
#include "game/characters/hunter/player_hunter.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "game/characters/hunter/hunter.h"
#include "game/characters/hunter/hunter_skin.h"
#include "game/characters/hunter/hunter_visual.h"

namespace Shadehold::Characters::Hunter {

PlayerHunter::PlayerHunter(PlayerHunterDef def)
    : PlayerCharacterController(def.controller),
      _hunter(def.hunter),
      _cameraViewSensitivity(def.cameraViewSensitivity) {}

void PlayerHunter::Activate() {
    IsActive = true;
    if (Characters::Hunter::Hunter* hunter = _hunter.Get()) hunter->Activate();
}

void PlayerHunter::Deactivate() {
    IsActive = false;
    if (Characters::Hunter::Hunter* hunter = _hunter.Get()) hunter->Deactivate();
}

void PlayerHunter::OnCreate() {
    // The driver is added before its body, so the body may not exist when the driver is made.
    if (!_hunter) _hunter = GetComponent<Characters::Hunter::Hunter>();
}

void PlayerHunter::OnStart() {
    // The player sees from inside the monster: its body is hidden.
    Characters::Hunter::Hunter* hunter = _hunter.Get();
    if (HunterVisual* visual = hunter ? hunter->Visual() : nullptr) {
        if (HunterSkin* skin = visual->CurrentSkin()) skin->ShowBody(false);
    }
}

// Falls back step by step: without a body, a visual or a camera point, the camera is mounted on
// this object's own transform.
void PlayerHunter::SetCamera(Engine::Camera& playerCamera) {
    Characters::Hunter::Hunter* hunter = _hunter.Get();
    HunterVisual* visual = hunter ? hunter->Visual() : nullptr;
    Engine::Transform* point = visual ? visual->CameraPoint() : nullptr;
    MountCamera(playerCamera, point ? *point : GetTransform());
}

void PlayerHunter::OnUpdate() {
    Characters::Hunter::Hunter* hunter = _hunter.Get();
    if (!hunter) return;
    const Engine::Vector2 drag = SwipeDragDelta();
    _rotating = SwipeTouched() && glm::length(drag) > RotateThreshold;
    // Moving needs the joystick held, its deflection above the threshold and the control active;
    // turning needs only the swipe and either flag.
    if (_movingJoystickInteract) {
        _moving = glm::length(JoystickDirection()) > MoveThreshold;
        if (_moving && IsActive) hunter->Move(GetMoveDirection());
    } else {
        _moving = false;
    }
    // Only the horizontal part turns the body: at sensitivity 1 a drag of (0.25, 0.1) passes 0.25
    // to Rotate.
    if (_rotating && (IsActive || CanRotate)) hunter->Rotate(_cameraViewSensitivity * drag.x);
}

}  // namespace Shadehold::Characters::Hunter
