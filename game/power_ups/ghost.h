#pragma once
// Ghost: the player's character (survivor or hunter) walks through the level's inner walls
// while it is on; the bots keep walking around them.

#include "game/power_ups/power_up.h"

namespace Shadehold::PowerUps {

class Ghost final : public PowerUp {
public:
    using PowerUp::PowerUp;
    PowerUpKind Kind() const override { return PowerUpKind::Ghost; }

protected:
    void OnActivate() override;
    void OnDeactivate() override;
};

}  // namespace Shadehold::PowerUps
