#pragma once
// Tuning of one hunter (the hunter bot or the player's hunter). Read-only once made.

#include "game/game_data/survivor_config.h"

namespace Shadehold::GameData {

struct HunterConfigDef {
    float speedPercent = 0;    // percent of speed over the base (bot survivor) speed
    float speedUpPerKill = 0;  // percent added to the kill bonus per kill
    float timeAddPerKill = 0;  // seconds added to the game timer per kill
    float stunDuration = 0;    // seconds a stunned hunter stays stunned
};

class HunterConfig {
public:
    explicit HunterConfig(const HunterConfigDef& def = {})
        : _speedPercent(def.speedPercent),
          _speedUpPerKill(def.speedUpPerKill),
          _timeAddPerKill(def.timeAddPerKill),
          _stunDuration(def.stunDuration) {}
    HunterConfig(const HunterConfig&) = delete;
    HunterConfig& operator=(const HunterConfig&) = delete;

    float SpeedPercent() const { return _speedPercent; }
    float SpeedUpPerKill() const { return _speedUpPerKill; }
    float TimeAddPerKill() const { return _timeAddPerKill; }
    float StunDuration() const { return _stunDuration; }

private:
    float _speedPercent;
    float _speedUpPerKill;
    float _timeAddPerKill;
    float _stunDuration;
};

// A hunter's running speed, units per second:
// base.Speed() × (1 + SpeedPercent / 100 + killBonus + speedBoost), where `base` is the bot
// survivors' tuning, `killBonus` the sum of SpeedUpPerKill / 100 over the kills so far and
// `speedBoost` the active speed power-up's boost (0 without one).
float HunterSpeed(const HunterConfig& hunter, const SurvivorConfig& base, float killBonus = 0,
                  float speedBoost = 0);

}  // namespace Shadehold::GameData
