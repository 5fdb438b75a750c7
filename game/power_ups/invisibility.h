#pragma once
// Invisibility: the player's survivor cannot be killed by touch and the hunter bot takes it
// last; its hands start to blink as a warning after Duration × StartBlinkStep seconds.

#include "game/power_ups/power_up.h"

namespace Shadehold::PowerUps {

class Invisibility final : public PowerUp {
public:
    // `startBlinkStep`: fraction of the duration, 0..1.
    Invisibility(PowerUpDef def, float startBlinkStep)
        : PowerUp(std::move(def)), _startBlinkStep(startBlinkStep) {}
    PowerUpKind Kind() const override { return PowerUpKind::Invisibility; }
    float StartBlinkStep() const { return _startBlinkStep; }

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    float _startBlinkStep;
};

}  // namespace Shadehold::PowerUps
