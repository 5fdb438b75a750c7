#pragma once
// The player's control of the hunter in seek mode: swipes turn the hunter, the joystick moves
// it in the direction it points relative to the facing. Turning is also allowed while the
// control is not active but CanRotate is set (seek mode's hiding countdown), so the player can
// look around without moving. The camera sits at the current skin's camera point.

#include "game/characters/player_character_controller.h"

namespace Shadehold::Characters::Hunter {

class Hunter;

struct PlayerHunterDef {
    PlayerCharacterControllerDef controller{};
    Hunter* hunter = nullptr;         // the body; null: the one on the same object
    float cameraViewSensitivity = 1;  // full turns per screen width of swipe
};

class PlayerHunter final : public PlayerCharacterController {
public:
    explicit PlayerHunter(PlayerHunterDef def = {});

    bool IsActive = false;
    bool CanRotate = false;
    Characters::Hunter::Hunter* Hunter() const { return _hunter.Get(); }

    void Activate();
    void Deactivate();
    // Mounts the camera at the current skin's camera point.
    void SetCamera(Engine::Camera& playerCamera) override;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    Engine::Ref<Characters::Hunter::Hunter> _hunter;
    float _cameraViewSensitivity;
    bool _rotating = false;
    bool _moving = false;
};

}  // namespace Shadehold::Characters::Hunter
