#pragma once
// The flashlight: armed in the player survivor's hands, it fires by itself on the same test as
// the gas spray; the hunter is stunned when the light goes on and again when it goes out. Its
// count is lowered when it fires, not when it is armed.

#include "game/power_ups/power_up.h"

namespace Shadehold::PowerUps {

class Flashlight : public AimedPowerUp {
public:
    using AimedPowerUp::AimedPowerUp;
    PowerUpKind Kind() const override { return PowerUpKind::Flashlight; }

protected:
    void OnActivate() override;
    void OnDeactivate() override;
};

}  // namespace Shadehold::PowerUps
