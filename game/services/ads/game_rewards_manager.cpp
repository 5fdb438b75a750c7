/*
 * Turns clicks on the finish page and the power-up offer into rewards. The two bonus clicks are
 * granted at once while IsFree holds; otherwise they go through RequestReward, as the power-up
 * click does every time. RequestReward puts one callback on the ads controller, and that callback
 * takes itself off again before it deals with the outcome. Bonus money and a refused bonus time
 * both end in CloseLevelForLobby, so whatever is needed from the current level has to be read
 * before that call.
 */
#include "game/services/ads/game_rewards_manager.h"

#include "game/game_data/game_data_storage.h"
#include "game/game_data/wallet.h"
#include "game/interface/finish/finish_page.h"
#include "game/interface/finish/minigame_multiplier.h"
#include "game/interface/gameplay/gameplay_page.h"
#include "game/interface/gameplay/power/power_up_panel.h"
#include "game/interface/gameplay/power/power_ups_screen.h"
#include "game/interface/overlay_page.h"
#include "game/interface/ui_system.h"
#include "game/level_flow/game_configurator.h"
#include "game/level_flow/level_so.h"
#include "game/level_flow/levels_manager.h"
#include "game/level_flow/seek_game_mode.h"
#include "game/power_ups/power_up.h"
#include "game/power_ups/power_ups_manager.h"
#include "game/services/ads/adv_controller.h"
#include "game/services/ads/game_ads_manager.h"

namespace Shadehold {

using GameData::GameDataStorage;

GameRewardsManager::GameRewardsManager(GameRewardsManagerDef def)
    : _uiSystem(def.uiSystem),
      _levelsManager(def.levelsManager),
      _gameAdsManager(def.gameAdsManager),
      _advController(def.advController) {}

void GameRewardsManager::OnCreate() {
    Listen(true);
}

void GameRewardsManager::OnDestroy() {
    Listen(false);
    // An ad may still be running at this point. Which request is waiting is not recorded, so all
    // three callbacks are taken off and a late outcome no longer reaches this component.
    if (Brightkit::AdvController* ads = _advController.Get()) {
        for (auto callback : {&GameRewardsManager::BoosterRewardCallback,
                              &GameRewardsManager::BonusTimeRewardCallback,
                              &GameRewardsManager::BonusMoneyRewardCallback}) {
            ads->OnGetReward.Remove(this, callback);
        }
    }
}

// Attaching and detaching share this one list, so an event added here is released in OnDestroy as
// well. A page or offer that does not exist yields a null event, which bind skips.
void GameRewardsManager::Listen(bool listen) {
    UserInterface::UISystem* ui = _uiSystem.Get();
    if (!ui) return;
    auto bind = [this, listen](auto* event, auto handler) {
        if (event) event->SetListening(listen, this, handler);
    };
    UserInterface::Finish::FinishPage* finish = ui->FinishPage();
    bind(finish ? &finish->OnBonusMoneyClick : nullptr, &GameRewardsManager::OnBonusMoneyClick);
    bind(finish ? &finish->OnBonusTimeClick : nullptr, &GameRewardsManager::OnBonusTimeClick);
    UserInterface::Gameplay::GameplayPage* gameplay = ui->GameplayPage();
    auto* offer = gameplay ? gameplay->PowerUpsScreen() : nullptr;
    bind(offer ? &offer->OnPowerUpChoose : nullptr, &GameRewardsManager::OnPowerUpAdClick);
}

// Without a policy object the answer is false, so the bonuses then go through an ad request.
bool GameRewardsManager::IsFree() const {
    const Advertising::GameAdsManager* policy = _gameAdsManager.Get();
    return policy && policy->IsFreeFinishRewards();
}

void GameRewardsManager::RequestReward(void (GameRewardsManager::*callback)(bool)) {
    Brightkit::AdvController* ads = _advController.Get();
    // With no controller the outcome is delivered at once as false: the power-up is not granted,
    // bonus time closes the level, and bonus money is still paid.
    if (!ads) {
        (this->*callback)(false);
        return;
    }
    // The listener goes on first, so an outcome raised inside ShowRewarded itself is not missed.
    ads->OnGetReward.Add(this, callback);
    ads->ShowRewarded();
}

void GameRewardsManager::OnPowerUpAdClick(PowerUps::PowerUp& powerUp) {
    // The outcome carries only a bool, so the chosen power-up is kept here for
    // BoosterRewardCallback.
    _powerUpReward = &powerUp;
    RequestReward(&GameRewardsManager::BoosterRewardCallback);
}

void GameRewardsManager::BoosterRewardCallback(bool isRewardGet) {
    // Detaches before looking at the result, on failure too. A callback left on the list would
    // also answer the next offer's outcome and grant a power-up for it.
    if (Brightkit::AdvController* ads = _advController.Get())
        ads->OnGetReward.Remove(this, &GameRewardsManager::BoosterRewardCallback);
    if (!isRewardGet || !_powerUpReward) return;
    const std::string& id = _powerUpReward->ID();
    // The count is saved before the panel is looked up, so a missing page or panel costs only the
    // refresh: a stored 2 becomes 3 either way.
    GameDataStorage::SetPowerUpCount(id, GameDataStorage::GetPowerUpCount(id) + 1);
    UserInterface::UISystem* ui = _uiSystem.Get();
    UserInterface::Gameplay::GameplayPage* gameplay = ui ? ui->GameplayPage() : nullptr;
    auto* panel = gameplay ? gameplay->PowerUpPanel() : nullptr;
    PowerUps::PowerUpsManager* powerUps = PowerUps::PowerUpsManager::Instance();
    if (!panel || !powerUps) return;
    LevelOrganization::LevelsManager* levels = _levelsManager.Get();
    LevelOrganization::GameConfigurator* level = levels ? levels->CurrentLevel() : nullptr;
    // The cast gives null for a null mode as well, so with no level or no mode the panel gets the
    // survivor list.
    const bool seek = level && dynamic_cast<GameModeLogic::SeekGameMode*>(level->CurrentGameMode());
    panel->SetPowerUps(seek ? powerUps->HunterPowerUps() : powerUps->SurvivorPowerUps());
}

void GameRewardsManager::OnBonusTimeClick() {
    if (IsFree()) {
        LevelOrganization::LevelsManager* levels = _levelsManager.Get();
        if (auto* level = levels ? levels->CurrentLevel() : nullptr)
            level->AddBonusTimeAndContinueGame();
        return;
    }
    RequestReward(&GameRewardsManager::BonusTimeRewardCallback);
}

void GameRewardsManager::BonusTimeRewardCallback(bool isRewardGet) {
    if (Brightkit::AdvController* ads = _advController.Get())
        ads->OnGetReward.Remove(this, &GameRewardsManager::BonusTimeRewardCallback);
    LevelOrganization::LevelsManager* levels = _levelsManager.Get();
    if (isRewardGet) {
        if (auto* level = levels ? levels->CurrentLevel() : nullptr)
            level->AddBonusTimeAndContinueGame();
        return;
    }
    // Without the reward there is no time left to play on with, so the level is given up.
    CloseLevelForLobby();
}

void GameRewardsManager::OnBonusMoneyClick() {
    if (IsFree()) {
        // No listener was added on the free path, so the grant is called directly and not through
        // the callback that removes one.
        GiveBonusMoneyReward(true);
        return;
    }
    RequestReward(&GameRewardsManager::BonusMoneyRewardCallback);
}

void GameRewardsManager::BonusMoneyRewardCallback(bool) {
    if (Brightkit::AdvController* ads = _advController.Get())
        ads->OnGetReward.Remove(this, &GameRewardsManager::BonusMoneyRewardCallback);
    // Granted also when the ad failed or was closed early.
    GiveBonusMoneyReward(true);
}

// With isRewardGet false nothing is granted, but the overlay refresh and the return to the lobby
// still happen.
void GameRewardsManager::GiveBonusMoneyReward(bool isRewardGet) {
    UserInterface::UISystem* ui = _uiSystem.Get();
    LevelOrganization::LevelsManager* levels = _levelsManager.Get();
    if (isRewardGet) {
        UserInterface::Finish::FinishPage* finish = ui ? ui->FinishPage() : nullptr;
        const auto* minigame = finish ? finish->Minigame() : nullptr;
        // A missing page or minigame counts as 0 coins, and the pass and key below are still
        // handled.
        const int coins = minigame ? minigame->CurrentReward() : 0;
        if (Base::Wallet* wallet = Base::Wallet::Instance()) {
            wallet->AddCoins(coins);
        } else {
            // With no wallet alive the sum is written straight to storage: 120 saved coins and a
            // reward of 50 are stored as 170.
            GameDataStorage::SetCoins(GameDataStorage::Coins() + coins);
        }
        LevelOrganization::GameConfigurator* level = levels ? levels->CurrentLevel() : nullptr;
        const LevelOrganization::LevelSO* levelSO = levels ? levels->CurrentLevelSO() : nullptr;
        // After a loss the offer also carries the level's pass and key for the mode played.
        if (level && levelSO && !level->IsKeyCollected()) {
            // This is a local copy. The reference below picks the flag inside it for the mode
            // played, and the change lasts only through SetLevelData.
            GameData::LevelData data = GameDataStorage::GetLevelData(levelSO->ID());
            const bool seek = dynamic_cast<GameModeLogic::SeekGameMode*>(level->CurrentGameMode());
            bool& passed = seek ? data.IsHunterPassed : data.IsSurvivorPassed;
            // Each mode's flag pays out once. A level passed here first as hunter and later as
            // survivor adds two passes and two keys; repeating either mode adds none.
            if (!passed) {
                GameDataStorage::SetLevelsPassedCount(GameDataStorage::LevelsPassedCount() + 1);
                GameDataStorage::SetKeys(GameDataStorage::Keys() + 1);
                passed = true;
            }
            GameDataStorage::SetLevelData(data);
        }
    }
    if (UserInterface::OverlayPage* overlay = ui ? ui->OverlayPage() : nullptr) {
        overlay->UpdateElements();
    }
    CloseLevelForLobby();
}

void GameRewardsManager::CloseLevelForLobby() {
    if (UserInterface::UISystem* ui = _uiSystem.Get()) ui->ShowLobbyPage();
    if (LevelOrganization::LevelsManager* levels = _levelsManager.Get())
        levels->DestroyCurrentLevel();
}

}  // namespace Shadehold
