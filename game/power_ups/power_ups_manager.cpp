#include "game/power_ups/power_ups_manager.h"

#include <algorithm>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "game/game_data/game_data_storage.h"
#include "game/level_flow/chapter_so.h"
#include "game/level_flow/levels_manager.h"
#include "game/power_ups/power_up.h"

namespace Shadehold::PowerUps {

using GameData::GameDataStorage;

namespace {
// Reads empty once the registered manager is destroyed.
Engine::Ref<PowerUpsManager> g_instance;

bool IsOpen(const LevelOrganization::ChapterSO& chapter) {
    return !chapter.LockedByDefault() || GameDataStorage::GetChapterData(chapter.ID()).IsUnlocked;
}

// 0 … size − 1.
std::vector<int> GetIndexesList(int size) {
    std::vector<int> indexes(size_t(std::max(size, 0)));
    for (int i = 0; i < int(indexes.size()); ++i) indexes[size_t(i)] = i;
    return indexes;
}

// Appends up to `setCount` distinct entries of `fullList` to `set` in draw order: each draw
// takes a uniform place among the indexes not drawn yet.
void InitializeRandomSet(std::vector<PowerUp*>& set, const std::vector<PowerUp*>& fullList,
                         int setCount) {
    std::vector<int> indexes = GetIndexesList(int(fullList.size()));
    const int count = std::clamp(setCount, 0, int(fullList.size()));
    for (int i = 0; i < count; ++i) {
        const int place = Engine::Random::Range(0, int(indexes.size()));
        set.push_back(fullList[size_t(indexes[size_t(place)])]);
        indexes.erase(indexes.begin() + place);
    }
}
}  // namespace

PowerUpsManager::PowerUpsManager(PowerUpsManagerDef def)
    : _setCount(def.setCount),
      _survivorSet(std::move(def.survivorSet)),
      _hunterSet(std::move(def.hunterSet)) {}

PowerUpsManager* PowerUpsManager::Instance() {
    return g_instance.Get();
}

void PowerUpsManager::OnCreate() {
    if (g_instance && g_instance.Get() != this) {
        Engine::Destroy(GetGameObject());
        return;
    }
    g_instance = this;
}

void PowerUpsManager::OnStart() {
    if (g_instance.Get() != this) return;
    _levelsManager = LevelOrganization::LevelsManager::Instance();
    if (auto* launcher = _levelsManager.Get()) {
        launcher->OnLevelWin.Add(this, &PowerUpsManager::ClearActivePowerUps);
        launcher->OnLevelLose.Add(this, &PowerUpsManager::ClearActivePowerUps);
    }
}

void PowerUpsManager::OnDestroy() {
    if (auto* launcher = _levelsManager.Get()) {
        launcher->OnLevelWin.Remove(this, &PowerUpsManager::ClearActivePowerUps);
        launcher->OnLevelLose.Remove(this, &PowerUpsManager::ClearActivePowerUps);
    }
}

void PowerUpsManager::OnEnable() {
    if (g_instance.Get() != this || _enabledBefore) return;
    _enabledBefore = true;
    GiveFreePiecesOnce();
}

std::vector<PowerUp*> PowerUpsManager::GetPowerUps(const std::vector<PowerUpRule>& rules) {
    std::vector<PowerUp*> available;
    for (const PowerUpRule& rule : rules) {
        if (!rule.chapter || !IsOpen(*rule.chapter)) continue;
        for (PowerUp* powerUp : rule.powerUps) {
            if (powerUp &&
                std::find(available.begin(), available.end(), powerUp) == available.end()) {
                available.push_back(powerUp);
            }
        }
    }
    return available;
}

std::vector<PowerUp*> PowerUpsManager::GetRandomPowerUpSet(
    const std::vector<PowerUpRule>& rules) const {
    std::vector<PowerUp*> set;
    InitializeRandomSet(set, GetPowerUps(rules), _setCount);
    return set;
}

std::vector<PowerUp*> PowerUpsManager::GetRandomPowerUpSetForSurvivor() const {
    return GetRandomPowerUpSet(_survivorSet);
}

std::vector<PowerUp*> PowerUpsManager::GetRandomPowerUpSetForHunter() const {
    return GetRandomPowerUpSet(_hunterSet);
}

void PowerUpsManager::ActivatePowerUp(PowerUp& powerUp) {
    if (!powerUp.IsArmedByActivation()) {
        // A tampered store may hold the lowest int; the count then stays there.
        const int count = GameDataStorage::GetPowerUpCount(powerUp.ID());
        if (count > std::numeric_limits<int>::min()) {
            GameDataStorage::SetPowerUpCount(powerUp.ID(), count - 1);
        }
    }
    // Fired again while it still runs: one entry, moved to the end with the new start time, so
    // its end switches it off once.
    std::erase(_activePowerUps, &powerUp);
    _activePowerUps.push_back(&powerUp);
    powerUp.Activate();
}

void PowerUpsManager::ClearActivePowerUps() {
    // Taken out first, so a deactivation that fires another power-up keeps that one listed.
    std::vector<PowerUp*> active;
    active.swap(_activePowerUps);
    for (PowerUp* powerUp : active) powerUp->Deactivate();
}

void PowerUpsManager::OnUpdate() {
    // Removed before it is deactivated, so a deactivation that changes the list cannot
    // shift the walk.
    for (size_t i = _activePowerUps.size(); i-- > 0;) {
        if (i >= _activePowerUps.size()) continue;
        PowerUp* powerUp = _activePowerUps[i];
        if (powerUp->Infinite()) {
            if (!powerUp->Active)
                _activePowerUps.erase(_activePowerUps.begin() + std::ptrdiff_t(i));
        } else if (powerUp->RemainingTime() <= 0) {
            _activePowerUps.erase(_activePowerUps.begin() + std::ptrdiff_t(i));
            powerUp->Deactivate();
        }
    }
}

void PowerUpsManager::GiveFreePiecesOnce() const {
    if (GameDataStorage::IsGetFreeBoosters()) return;
    for (const PowerUp* powerUp : SurvivorPowerUps())
        GameDataStorage::SetPowerUpCount(powerUp->ID(), 1);
    for (const PowerUp* powerUp : HunterPowerUps())
        GameDataStorage::SetPowerUpCount(powerUp->ID(), 1);
    GameDataStorage::SetIsGetFreeBoosters(true);
}

}  // namespace Shadehold::PowerUps
