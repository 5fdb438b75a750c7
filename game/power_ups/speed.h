#pragma once
// Speed: the player's character (survivor or hunter) moves faster while it is on.

#include "game/power_ups/power_up.h"

namespace Shadehold::PowerUps {

class Speed final : public PowerUp {
public:
    // `speedBoostPercent` is a fraction despite its name: 0.5 gives one and a half times the
    // speed.
    Speed(PowerUpDef def, float speedBoostPercent)
        : PowerUp(std::move(def)), _speedBoostPercent(speedBoostPercent) {}
    PowerUpKind Kind() const override { return PowerUpKind::Speed; }
    float SpeedBoostPercent() const { return _speedBoostPercent; }

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    float _speedBoostPercent;
};

}  // namespace Shadehold::PowerUps
