/*
 * Adds the bonuses into one factor before multiplying, so they do not compound.
 */
#include "game/game_data/hunter_config.h"

namespace Shadehold::GameData {

float HunterSpeed(const HunterConfig& hunter, const SurvivorConfig& base, float killBonus,
                  float speedBoost) {
    // Base 4, 10 percent, kill bonus 0.05 and boost 0.25 give 4 × 1.4 = 5.6.
    return base.Speed() * (1.0f + hunter.SpeedPercent() / 100.0f + killBonus + speedBoost);
}

}  // namespace Shadehold::GameData
