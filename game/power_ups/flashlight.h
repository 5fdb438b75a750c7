#pragma once
// The flashlight: armed in the player survivor's hands, it fires by itself on the same test as
// the gas spray; the hunter is stunned when the light goes on and again when it goes out. Its
// count is lowered when it fires. Arming it through the current game mode (OnActivate /
// OnDeactivate) belongs to the power-up kinds; until they exist the class is abstract.

#include "game/power_ups/power_up.h"

namespace Shadehold::PowerUps {

class Flashlight : public AimedPowerUp {
public:
    using AimedPowerUp::AimedPowerUp;
};

}  // namespace Shadehold::PowerUps
