#pragma once
// The body of one survivor (a bot or the player's). It moves through its character controller
// at the configured speed, spends and recovers stamina, dies (ragdoll, blood, death time and
// event), carries the level key, and receives the survivor-side power-ups. It never decides
// where to go: a SurvivorAI or the PlayerSurvivor control drives it. An armed gas spray or
// flashlight fires by itself when the hunter stands within 15 degrees of the survivor's
// facing and within the power-up's distance.

#include <chrono>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/math/color.h"
#include "engine/math/math.h"
#include "engine/tween/tween.h"
#include "game/characters/character.h"

namespace Engine {
class CharacterController;
}
namespace Shadehold::GameData {
class SurvivorConfig;
}
namespace Shadehold::PowerUps {
class PowerUp;
class GasSpray;
class Flashlight;
}  // namespace Shadehold::PowerUps
namespace Shadehold::Base {
class RagdollController;
}
namespace Shadehold::Characters::Hunter {
class Hunter;
}

namespace Shadehold::Characters::Survivor {

class SurvivorVisual;

struct SurvivorDef {
    CharacterDef character{};
    SurvivorVisual* visual = nullptr;
    Base::RagdollController* ragdoll = nullptr;
};

class Survivor : public Character {
public:
    static constexpr int FullCircleDegrees = 360;
    // Half-angle of the cone in front of the survivor in which an armed power-up fires.
    static constexpr float AimedPowerUpAngle = 15;

    explicit Survivor(SurvivorDef def = {});

    Engine::Event<> OnDeath;
    bool IsDead = false;
    bool IsTired = false;
    bool GhostModeEnabled = false;
    bool InvisibilityModeEnabled = false;
    Engine::Ref<Engine::GameObject> Key;  // the level key carried, if any

    bool HasKey() const { return bool(Key); }
    bool Attacking() const { return _attackingWith != nullptr; }
    SurvivorVisual* Visual() const { return _visual.Get(); }
    Engine::Color Color() const;
    // Seconds from the last Activate to the death; meaningful once dead.
    std::chrono::duration<float> LiveTime() const {
        return std::chrono::duration<float>(_dieTime - _startTime);
    }
    float CurrentStamina() const { return _currentStamina; }

    // Full stamina and the idle animation; called once by the game mode after creation.
    // The configuration is shared tuning that outlives the level.
    void Initialize(const GameData::SurvivorConfig& config);
    void SetColor(Engine::Color color);

    void Activate() override;
    void Deactivate() override;

    // `direction` is a unit vector or zero, in world space.
    void Move(Engine::Vector3 direction);
    // Turns about the own up axis by a fraction of a full turn.
    void Rotate(float horizontalDelta);
    // Turns towards looking along `direction`, one full turn per second at most.
    void LookRotation(Engine::Vector3 direction);
    void Stop();
    void Kill();
    void AddKey(Engine::GameObject& key);
    // Speed × (1 + the speed power-up's boost), units per second.
    float CalculateSpeed() const;

    // Power-up hooks (the power-up kinds call them).
    void ActivateSpeedPowerUp(bool isActive, float boost);
    void ActivateGhostPowerUp(bool isActive);
    void ActivateInvisibilityPowerUp(bool isActive, float startBlinkDelay);
    void ActivateGasSprayPowerUp(bool isActive, Hunter::Hunter* hunter,
                                 PowerUps::GasSpray* gasSpray);
    void ActivateFlashlightPowerUp(bool isActive, Hunter::Hunter* hunter,
                                   PowerUps::Flashlight* flashlight);

    // Whether the hunter stands within AimedPowerUpAngle of the survivor's facing and within
    // `distance`, measured in 3D.
    bool IsInAimedRange(Engine::Vector3 hunterPosition, float distance) const;

    void OnCreate() override;
    void OnLateUpdate() override { _isMoving = false; }
    void OnDestroy() override;

protected:
    void OnActiveUpdate() override;

private:
    void IdleSwitch();
    void RunSwitch();
    void DrainStamina();
    void RecoverStamina();
    void FireGasSpray();
    void FireFlashlight();
    void FinishAttack(PowerUps::PowerUp* powerUp);
    static void LowerCount(const PowerUps::PowerUp& powerUp);

    Engine::Ref<SurvivorVisual> _visual;
    Engine::Ref<Base::RagdollController> _ragdoll;
    const GameData::SurvivorConfig* _config = nullptr;
    Engine::Ref<Engine::CharacterController> _characterController;
    float _currentStamina = 0;
    float _powerUpSpeedBoost = 0;
    float _startTime = 0;
    float _dieTime = 0;
    bool _isMoving = false;
    bool _gasSprayActive = false;
    Engine::Ref<Hunter::Hunter> _hunter;
    PowerUps::GasSpray* _gasSprayPowerUp = nullptr;  // shared asset; outlives the level
    // The kind whose attack is under way (from its firing to its finish step), or null.
    PowerUps::PowerUp* _attackingWith = nullptr;
    bool _flashlightActive = false;
    PowerUps::Flashlight* _flashlightPowerUp = nullptr;  // shared asset
    Engine::Tweening::Tween _startBlinking;
};

}  // namespace Shadehold::Characters::Survivor
