#pragma once
// Tongue: the player's hunter attacks with its tongue by itself while it is on.

#include "game/power_ups/power_up.h"

namespace Shadehold::PowerUps {

class Tongue final : public PowerUp {
public:
    using PowerUp::PowerUp;
    PowerUpKind Kind() const override { return PowerUpKind::Tongue; }

protected:
    void OnActivate() override;
    void OnDeactivate() override;
};

}  // namespace Shadehold::PowerUps
