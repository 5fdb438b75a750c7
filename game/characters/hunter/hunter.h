#pragma once
// The body of the monster: the hunter bot of hide mode (driven by HunterAI) and the player's
// hunter of seek mode (driven by PlayerHunter). It moves at a speed derived from the
// survivors' speed that grows with every kill, kills every living, visible survivor whose
// body stays in its trigger, can be stunned by the survivors' gas spray and flashlight, and
// carries the hunter-side power-up hooks. Its tongue, when shown, kills from a distance.

#include "engine/core/event.h"
#include "engine/math/math.h"
#include "game/characters/character.h"

namespace Engine {
class CharacterController;
class Collider;
}  // namespace Engine
namespace Shadehold::GameData {
class HunterConfig;
class SurvivorConfig;
}  // namespace Shadehold::GameData
namespace Shadehold::Characters::Survivor {
class Survivor;
}

namespace Shadehold::Characters::Hunter {

class HunterVisual;
class Tongue;

struct HunterDef {
    CharacterDef character{};
    HunterVisual* visual = nullptr;
    Tongue* tongue = nullptr;
};

class Hunter : public Character {
public:
    static constexpr int FullCircleDegrees = 360;

    explicit Hunter(HunterDef def = {});

    // Told after every kill.
    Engine::Event<> OnKill;
    bool GhostModeEnabled = false;
    int Kills = 0;

    HunterVisual* Visual() const { return _visual.Get(); }
    Characters::Hunter::Tongue* Tongue() const { return _tongue.Get(); }
    bool IsStunned() const { return _stunned; }

    // The game mode passes the bot's or the player's hunter tuning and always the bot
    // survivors' tuning (the base of the speed); both are shared assets outliving the level.
    void Initialize(const GameData::HunterConfig& config,
                    const GameData::SurvivorConfig& survivorConfig);

    // Units per second: survivor Speed × (1 + SpeedPercent/100 + kill bonus + boost).
    float GetCurrentSpeed() const;
    // `direction` is a unit vector or zero; refused while inactive or stunned.
    void Move(Engine::Vector3 direction);
    // Turns about the own up axis by a fraction of a full turn; the caller decides when.
    void Rotate(float horizontalDelta);
    // Turns towards `direction` by at most circlesPerFrame full turns per second; refused
    // while inactive or stunned.
    void LookRotation(Engine::Vector3 direction, float circlesPerFrame);

    void AttackSurvivor(Survivor::Survivor& survivor);
    void KillSurvivor(Survivor::Survivor& survivor);
    // Stunned for StunDuration seconds of active time; a second stun starts the time over.
    void ActivateStun();

    // Power-up hooks.
    void ActivateSpeedPowerUp(bool isActive, float boost);
    void ActivateGhostPowerUp(bool isActive) { GhostModeEnabled = isActive; }
    void ActivateTonguePowerUp(bool isActive);

    void OnCreate() override;
    void OnDestroy() override;
    // Kill by touch: every non-trigger collider staying in the hunter's trigger.
    void OnTriggerStay(Engine::Collider& other) override;

protected:
    void OnActiveUpdate() override;

private:
    void OnTongueHit(Survivor::Survivor* survivor);

    Engine::Ref<HunterVisual> _visual;
    Engine::Ref<Characters::Hunter::Tongue> _tongue;
    float _powerUpSpeedBoost = 0;
    float _speedMultiplierPerKill = 0;
    Engine::Ref<Engine::CharacterController> _characterController;
    const GameData::HunterConfig* _config = nullptr;
    const GameData::SurvivorConfig* _survivorConfig = nullptr;
    bool _stunned = false;
    float _timeSinceStun = 0;
};

}  // namespace Shadehold::Characters::Hunter
