// What each kind turns on and off; where its character is missing (a flashlight in seek
// mode, say) it does nothing. The kinds reach the characters through the level run
// they were initialised for: its current mode's player character (the survivor in hide mode,
// the hunter in seek mode) and, for the aimed kinds, the hunter bot they are aimed at.

#include "game/characters/hunter/hunter.h"
#include "game/characters/hunter/hunter_ai.h"
#include "game/characters/hunter/player_hunter.h"
#include "game/characters/survivor/player_survivor.h"
#include "game/characters/survivor/survivor.h"
#include "game/level_flow/game_configurator.h"
#include "game/level_flow/game_mode.h"
#include "game/level_flow/map.h"
#include "game/power_ups/flashlight.h"
#include "game/power_ups/gas_spray.h"
#include "game/power_ups/ghost.h"
#include "game/power_ups/invisibility.h"
#include "game/power_ups/speed.h"
#include "game/power_ups/tongue.h"

namespace Shadehold::PowerUps {

namespace {

using Characters::Hunter::Hunter;
using Characters::Survivor::Survivor;

GameModeLogic::GameMode* CurrentMode(const PowerUp& powerUp) {
    LevelOrganization::GameConfigurator* configurator = powerUp.GameConfigurator();
    return configurator ? configurator->CurrentGameMode() : nullptr;
}

// The player's survivor: set in hide mode only.
Survivor* PlayerSurvivor(const PowerUp& powerUp) {
    GameModeLogic::GameMode* mode = CurrentMode(powerUp);
    auto* player = mode ? mode->PlayerSurvivor() : nullptr;
    return player ? player->Survivor() : nullptr;
}

// The player's hunter: set in seek mode only.
Hunter* PlayerHunter(const PowerUp& powerUp) {
    GameModeLogic::GameMode* mode = CurrentMode(powerUp);
    auto* player = mode ? mode->PlayerHunter() : nullptr;
    return player ? player->Hunter() : nullptr;
}

Hunter* HunterBot(const PowerUp& powerUp) {
    GameModeLogic::GameMode* mode = CurrentMode(powerUp);
    auto* brain = mode ? mode->HunterAI() : nullptr;
    return brain ? brain->Hunter() : nullptr;
}

}  // namespace

void Flashlight::OnActivate() {
    if (Survivor* survivor = PlayerSurvivor(*this))
        survivor->ActivateFlashlightPowerUp(true, HunterBot(*this), this);
}

void Flashlight::OnDeactivate() {
    if (Survivor* survivor = PlayerSurvivor(*this))
        survivor->ActivateFlashlightPowerUp(false, nullptr, nullptr);
}

void GasSpray::OnActivate() {
    if (Survivor* survivor = PlayerSurvivor(*this))
        survivor->ActivateGasSprayPowerUp(true, HunterBot(*this), this);
}

void GasSpray::OnDeactivate() {
    if (Survivor* survivor = PlayerSurvivor(*this))
        survivor->ActivateGasSprayPowerUp(false, nullptr, nullptr);
}

namespace {

void SwitchGhost(const PowerUp& powerUp, bool isActive) {
    if (Survivor* survivor = PlayerSurvivor(powerUp))
        survivor->ActivateGhostPowerUp(isActive);
    else if (Hunter* hunter = PlayerHunter(powerUp))
        hunter->ActivateGhostPowerUp(isActive);
    // The walls switch even without a mode: the map belongs to the level, not to the mode.
    LevelOrganization::GameConfigurator* configurator = powerUp.GameConfigurator();
    if (LevelOrganization::Map* map = configurator ? configurator->Map() : nullptr)
        map->SetWallsSolid(!isActive);
}

void SwitchSpeed(const PowerUp& powerUp, bool isActive, float boost) {
    if (Survivor* survivor = PlayerSurvivor(powerUp))
        survivor->ActivateSpeedPowerUp(isActive, isActive ? boost : 0);
    else if (Hunter* hunter = PlayerHunter(powerUp))
        hunter->ActivateSpeedPowerUp(isActive, isActive ? boost : 0);
}

}  // namespace

void Ghost::OnActivate() {
    SwitchGhost(*this, true);
}
void Ghost::OnDeactivate() {
    SwitchGhost(*this, false);
}

void Invisibility::OnActivate() {
    if (Survivor* survivor = PlayerSurvivor(*this))
        survivor->ActivateInvisibilityPowerUp(true, Duration() * _startBlinkStep);
}

void Invisibility::OnDeactivate() {
    if (Survivor* survivor = PlayerSurvivor(*this)) survivor->ActivateInvisibilityPowerUp(false, 0);
}

void Speed::OnActivate() {
    SwitchSpeed(*this, true, _speedBoostPercent);
}
void Speed::OnDeactivate() {
    SwitchSpeed(*this, false, 0);
}

void Tongue::OnActivate() {
    if (Hunter* hunter = PlayerHunter(*this)) hunter->ActivateTonguePowerUp(true);
}

void Tongue::OnDeactivate() {
    if (Hunter* hunter = PlayerHunter(*this)) hunter->ActivateTonguePowerUp(false);
}

}  // namespace Shadehold::PowerUps
