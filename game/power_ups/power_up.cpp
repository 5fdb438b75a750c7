/*
 * Keeps the state the kinds share: Activate stamps the start time and hands over to the kind's
 * OnActivate, RemainingTime counts down from that stamp, and Deactivate hands over to
 * OnDeactivate.
 */
#include "game/power_ups/power_up.h"

#include "engine/core/time.h"
#include "game/level_flow/game_configurator.h"

namespace Shadehold::PowerUps {

PowerUp::PowerUp(PowerUpDef def)
    : _id(std::move(def.id)),
      _name(std::move(def.name)),
      _icon(std::move(def.icon)),
      _description(std::move(def.description)),
      _infinite(def.infinite),
      _duration(def.duration) {
    // Takes _name, since def.name has already been moved from and may no longer hold the text.
    if (_id.empty()) _id = _name;
}

float PowerUp::RemainingTime() const {
    return _duration - (Engine::Time::GameTime() - _activateTime);
}

void PowerUp::Initialize(LevelOrganization::GameConfigurator* configurator) {
    _gameConfigurator = configurator;
}

LevelOrganization::GameConfigurator* PowerUp::GameConfigurator() const {
    return _gameConfigurator.Get();
}

void PowerUp::Activate() {
    Active = true;
    _activateTime = Engine::Time::GameTime();
    OnActivate();
}

void PowerUp::Deactivate() {
    Active = false;
    OnDeactivate();
}

}  // namespace Shadehold::PowerUps
