#pragma once
// Tuning of one kind of survivor (bots or the player). Read-only once made.

namespace Shadehold::GameData {

struct SurvivorConfigDef {
    float speed = 0;                 // running speed, units per second
    float stamina = 0;               // full stamina
    float staminaLoss = 0;           // per second while running
    float staminaRecovery = 0;       // per second while recovering and moving
    float staminaStandRecovery = 0;  // per second while recovering and standing still
};

class SurvivorConfig {
public:
    explicit SurvivorConfig(const SurvivorConfigDef& def = {})
        : _speed(def.speed),
          _stamina(def.stamina),
          _staminaLoss(def.staminaLoss),
          _staminaRecovery(def.staminaRecovery),
          _staminaStandRecovery(def.staminaStandRecovery) {}
    SurvivorConfig(const SurvivorConfig&) = delete;
    SurvivorConfig& operator=(const SurvivorConfig&) = delete;

    // Multiplied by (1 + the speed power-up's boost) while one is active.
    float Speed() const { return _speed; }
    float Stamina() const { return _stamina; }
    // Not spent while a speed power-up is active.
    float StaminaLoss() const { return _staminaLoss; }
    float StaminaRecovery() const { return _staminaRecovery; }
    float StaminaStandRecovery() const { return _staminaStandRecovery; }

private:
    float _speed;
    float _stamina;
    float _staminaLoss;
    float _staminaRecovery;
    float _staminaStandRecovery;
};

}  // namespace Shadehold::GameData
