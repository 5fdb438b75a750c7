#pragma once
// The lobby's power-up manager, one for the application run: which power-ups each side may
// use (chapter by chapter), the random offer before a level, firing a power-up with its
// count, and switching the active ones off when their time is over or the level run ends.
// On its first enable it gives one free piece of every power-up then available, once per
// saved game (GameDataStorage::IsGetFreeBoosters).
//
// The first manager created registers as Instance; a later duplicate destroys its own object.

#include <vector>

#include "engine/core/component.h"
#include "game/power_ups/power_up_rule.h"

namespace Shadehold::LevelOrganization {
class LevelsManager;
}

namespace Shadehold::PowerUps {

class PowerUp;

struct PowerUpsManagerDef {
    int setCount = 0;  // how many power-ups the random offer holds (clamped to what is there)
    // The power-ups and chapters the rules name outlive the manager (the run's assets).
    std::vector<PowerUpRule> survivorSet{};
    std::vector<PowerUpRule> hunterSet{};
};

class PowerUpsManager final : public Engine::Component {
public:
    explicit PowerUpsManager(PowerUpsManagerDef def = {});

    // The registered manager, or null when none is alive.
    static PowerUpsManager* Instance();

    // The available power-ups of a rule list: those of the rules whose chapter is open
    // (not locked by default, or unlocked in its saved data), in rule order, each once at
    // its first place. Reads the saved chapter data on every call.
    static std::vector<PowerUp*> GetPowerUps(const std::vector<PowerUpRule>& rules);
    std::vector<PowerUp*> SurvivorPowerUps() const { return GetPowerUps(_survivorSet); }
    std::vector<PowerUp*> HunterPowerUps() const { return GetPowerUps(_hunterSet); }

    // A fresh offer of min(setCount, available) distinct power-ups of the side, in draw
    // order (uniform draws from the runtime's random source); empty when setCount <= 0.
    std::vector<PowerUp*> GetRandomPowerUpSetForSurvivor() const;
    std::vector<PowerUp*> GetRandomPowerUpSetForHunter() const;

    // Fires `powerUp`: lowers its saved count by 1 at once unless it is armed by activation
    // (gas spray, flashlight: they lower it when they fire), adds it to the active list (at
    // its end: one still running moves there, listed once) and activates it. The count is not
    // checked here: the in-game button refuses at 0.
    void ActivatePowerUp(PowerUp& powerUp);
    // Deactivates every active power-up in activation order and empties the list. Runs when
    // a level run ends (won, lost or left by the exit).
    void ClearActivePowerUps();
    // In activation order.
    const std::vector<PowerUp*>& ActivePowerUps() const { return _activePowerUps; }
    int SetCount() const { return _setCount; }

    void OnCreate() override;
    // The free pieces, on the first enable only.
    void OnEnable() override;
    // Listens to the level launcher's win and loss (both clear the active power-ups); the
    // launcher is a lobby object like this one, so it exists by the time this one starts.
    void OnStart() override;
    void OnDestroy() override;
    // Switches off the timed power-ups that ran out, from the last activated to the first, and
    // drops the infinite ones that something else deactivated (without deactivating again).
    void OnUpdate() override;

private:
    std::vector<PowerUp*> GetRandomPowerUpSet(const std::vector<PowerUpRule>& rules) const;
    void GiveFreePiecesOnce() const;

    int _setCount;
    std::vector<PowerUpRule> _survivorSet;
    std::vector<PowerUpRule> _hunterSet;
    std::vector<PowerUp*> _activePowerUps;
    bool _enabledBefore = false;
    Engine::Ref<LevelOrganization::LevelsManager> _levelsManager;
};

}  // namespace Shadehold::PowerUps
