/*
 * Decides when the finish page and the leader board show ads, by turning their events into calls
 * on AdvController. Players with few passed levels get free rewards and no ads; after that,
 * showing the finish page requests a banner and, if enough time has passed, an interstitial. The
 * controller's outcome events come back here and restart that time. AdvController still applies
 * its own switch, level and spacing rules to each request.
 */
#include "game/services/ads/game_ads_manager.h"

#include "engine/core/time.h"
#include "game/game_data/game_data_storage.h"
#include "game/interface/finish/finish_page.h"
#include "game/interface/gameplay/gameplay_page.h"
#include "game/interface/leader_board.h"
#include "game/interface/ui_system.h"
#include "game/level_flow/levels_manager.h"
#include "game/services/ads/adv_controller.h"

namespace Shadehold::Advertising {

GameAdsManager::GameAdsManager(GameAdsManagerDef def)
    : _uiSystem(def.uiSystem),
      _levelsManager(def.levelsManager),
      _startShowAdsFromLevel(def.startShowAdsFromLevel),
      _interstitialTimeOut(def.interstitialTimeOut),
      _advController(def.advController) {}

void GameAdsManager::OnCreate() {
    Listen(true);
}

void GameAdsManager::OnDestroy() {
    Listen(false);
}

// Looks up the pages at the moment of the call and skips what is absent, so the UI and the ads
// controller must exist before OnCreate for their events to be bound.
void GameAdsManager::Listen(bool listen) {
    auto bind = [this, listen](auto* event, auto handler) {
        if (event) event->SetListening(listen, this, handler);
    };
    Brightkit::AdvController* ads = _advController.Get();
    bind(ads ? &ads->OnInterestialClosed : nullptr, &GameAdsManager::OnInterstitialWatched);
    bind(ads ? &ads->OnGetReward : nullptr, &GameAdsManager::OnRewardedWatched);
    UserInterface::UISystem* ui = _uiSystem.Get();
    UserInterface::Gameplay::GameplayPage* gameplay = ui ? ui->GameplayPage() : nullptr;
    UserInterface::LeaderBoard* board = gameplay ? gameplay->LeaderBoard() : nullptr;
    bind(board ? &board->OnShow : nullptr, &GameAdsManager::OnLeaderBoardShow);
    bind(board ? &board->OnClose : nullptr, &GameAdsManager::OnLeaderBoardHide);
    UserInterface::Finish::FinishPage* finish = ui ? ui->FinishPage() : nullptr;
    if (!finish) return;
    bind(&finish->OnShow, &GameAdsManager::OnFinishPageShow);
    // Either bonus choice or a skip ends the finish page's banner.
    bind(&finish->OnBonusMoneyClick, &GameAdsManager::OnFinishPageHide);
    bind(&finish->OnBonusTimeClick, &GameAdsManager::OnFinishPageHide);
    bind(&finish->OnSkipButtonClick, &GameAdsManager::OnFinishPageHide);
}

// With a start level of 2, one passed level is still free (1 < 2) and two are not. This counts
// passed levels, while AdvController's rules read the saved level index.
bool GameAdsManager::IsFreeFinishRewards() const {
    return GameData::GameDataStorage::LevelsPassedCount() < _startShowAdsFromLevel;
}

void GameAdsManager::OnFinishPageShow() {
    UserInterface::UISystem* ui = _uiSystem.Get();
    UserInterface::Finish::FinishPage* finish = ui ? ui->FinishPage() : nullptr;
    if (!finish) return;
    if (IsFreeFinishRewards()) {
        finish->SetRewardsFree(true);
        return;
    }
    Brightkit::AdvController* ads = _advController.Get();
    if (!ads) return;
    // Readiness is read once per showing of the page; a rewarded ad that loads later does not
    // update it from here.
    finish->SetIsAdsLoaded(ads->IsRewardedAdReady());
    finish->SetRewardsFree(false);
    ads->TryToShowBanner();
    // With a timeout of 30 s and the last outcome at 100 s, a page shown at 129 s requests no
    // interstitial and one at 130 s does.
    if (Engine::Time::RealTime() - _lastWatchAdTime >= double(_interstitialTimeOut)) {
        ads->TryToShowInterstitial();
    }
}

void GameAdsManager::OnFinishPageHide() {
    if (Brightkit::AdvController* ads = _advController.Get()) ads->HideBanner();
}

void GameAdsManager::OnLeaderBoardShow() {
    // Same threshold as the finish page, so the banner stays away while rewards are free.
    if (IsFreeFinishRewards()) return;
    if (Brightkit::AdvController* ads = _advController.Get()) ads->TryToShowBanner();
}

void GameAdsManager::OnLeaderBoardHide() {
    OnFinishPageHide();
}

// Also runs when AdvController refuses a request or a load fails, since both raise the same event;
// these restart the timeout too.
void GameAdsManager::OnInterstitialWatched() {
    _lastWatchAdTime = Engine::Time::RealTime();
}

// The result is ignored: an unearned reward or a failed rewarded load restarts the timeout just
// like an earned one.
void GameAdsManager::OnRewardedWatched(bool) {
    _lastWatchAdTime = Engine::Time::RealTime();
}

}  // namespace Shadehold::Advertising
