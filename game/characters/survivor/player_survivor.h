#pragma once
// The player's control of their survivor in hide mode: swipes turn the survivor, the
// joystick moves it at full speed in the direction it points relative to the facing, and
// looking at an active task from within 1.5 units works on it (there is no action button).
// It also plays the exhausted breathing while the survivor is tired and the hunter is not
// close, and vibrates on death.

#include "game/characters/player_character_controller.h"

namespace Engine {
class Collider;
}
namespace Shadehold::UserInterface {
class UISystem;
}

namespace Shadehold::Characters::Survivor {

class Survivor;

struct PlayerSurvivorDef {
    PlayerCharacterControllerDef controller{};
    float cameraViewSensitivity = 1;  // full turns per screen width of swipe
};

class PlayerSurvivor final : public PlayerCharacterController {
public:
    // Length of the look ray that finds the task worked on.
    static constexpr float TaskReach = 1.5f;

    explicit PlayerSurvivor(PlayerSurvivorDef def = {});

    bool IsActive = false;
    Characters::Survivor::Survivor* Survivor() const { return _survivor.Get(); }
    bool IsWorkingOnTask() const { return _startTask; }
    bool IsBreathingExhausted() const { return _tiredStart; }
    bool HunterChasing() const { return _hunterChasing; }

    void Activate();
    void Deactivate();

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerLeave(Engine::Collider& other) override;

private:
    void ProcessTasks();
    // Hides the task progress bar if it shows.
    void StopTaskWork();
    void ProcessTiredSoundEffects();
    void StopBreathing();
    void SetTaskProgressShown(bool shown, float fill);
    void OnDeath();

    float _cameraViewSensitivity;
    bool _moving = false;
    bool _rotating = false;
    bool _tiredStart = false;
    bool _hunterChasing = false;
    int _hunterCollidersInside = 0;  // the hunter's body and trigger may both overlap
    Engine::Ref<Characters::Survivor::Survivor> _survivor;
    Engine::Ref<UserInterface::UISystem> _uiSystem;
    bool _startTask = false;
};

}  // namespace Shadehold::Characters::Survivor
