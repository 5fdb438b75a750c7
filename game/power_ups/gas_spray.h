#pragma once
// The gas spray: armed in the player survivor's hands, it fires by itself when the hunter bot
// stands within 15 degrees of the survivor's facing and within Distance; the spray stuns the
// hunter at its start and again at its end. Its count is lowered when it fires, not when it is
// armed. Arming it through the current game mode (OnActivate / OnDeactivate) belongs to the
// power-up kinds; until they exist the class is abstract.

#include "game/power_ups/power_up.h"

namespace Shadehold::PowerUps {

class GasSpray : public AimedPowerUp {
public:
    using AimedPowerUp::AimedPowerUp;
};

}  // namespace Shadehold::PowerUps
