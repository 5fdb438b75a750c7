/*
 * Runs the interstitial and rewarded ads as a loop of requests and notifications: a show or load
 * call goes to the network, and the network's events come back to the handlers bound in Listen,
 * which raise the public events, send analytics and start the next load. OnCreate has to register
 * the instance and start the SDK before OnEnable may listen and load. Waits run as sequences or
 * delayed calls on this component, and the restartable ones keep a handle so that a new wait
 * replaces the old one. Interstitial and rewarded shows share one time stamp for the spacing rule.
 */
#include "game/services/ads/adv_controller.h"

#include "engine/ads/ad_network.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/sequence/delayed_call.h"
#include "engine/storage/preferences.h"
#include "game/game_data/game_data_storage.h"
#include "game/services/ads/ad_analytics.h"
#include "game/services/ads/ads_settings.h"
#include "game/services/ads/banner_controller.h"
#include "game/services/ads/load_retry.h"

namespace Brightkit {

namespace {

// Set by the first controller's OnCreate and cleared by the same controller's OnDestroy; a
// duplicate never replaces it.
Engine::Ref<AdvController> g_instance;

Engine::AdsService& AdService() {
    return Engine::Runtime::Current().GetService<Engine::AdsService>();
}
Engine::AdNetwork& Network() {
    return AdService().Network();
}

}  // namespace

// Hands out the registered controller through its narrow interface, so a caller can ask for
// readiness without knowing AdvController. Null while none is registered.
const IRewardedAdReadiness* RegisteredRewardedAdReadiness() {
    return g_instance.Get();
}

AdvController::AdvController(AdvControllerDef def)
    : _adsSettings(def.adsSettings),
      _bannerController(def.bannerController),
      _secondsBeforeShowNextInter(def.secondsBeforeShowNextInter),
      _delayBeforeSendRewardInfoInSeconds(def.delayBeforeSendRewardInfoInSeconds),
      _delayBeforeLoadInterstitial(def.delayBeforeLoadInterstitial) {}

AdvController* AdvController::Instance() {
    return g_instance.Get();
}

// Although const, the first call on fresh data writes the switch as 1 and saves it. Only the exact
// value 1 reads as on.
bool AdvController::IsEnableAds() const {
    if (!Engine::Preferences::HasKey(AdsSwitchKey)) {
        Engine::Preferences::SetInt(AdsSwitchKey, 1);
        Engine::Preferences::Save();
    }
    return Engine::Preferences::GetInt(AdsSwitchKey) == 1;
}

// Turning the switch on only stores it; no ad is loaded or shown until the next request.
void AdvController::SetIsEnableAds(bool enabled) {
    Engine::Preferences::SetInt(AdsSwitchKey, enabled ? 1 : 0);
    if (!enabled) HideBanner();
    Engine::Preferences::Save();
}

void AdvController::Clear() {
    Engine::Preferences::SetInt(AdsSwitchKey, 1);
    Engine::Preferences::Save();
}

void AdvController::OnCreate() {
    // A duplicate leaves with _registered still false, which makes its OnEnable, OnDisable and
    // OnDestroy do nothing. Without that flag it would bind a second set of handlers and double
    // the loads.
    if (g_instance && g_instance.Get() != this) {
        Engine::Destroy(*this);
        return;
    }
    g_instance = this;
    _registered = true;
    // Bound before Initialize, so the notice is caught even if the network raises it during that
    // call. The key is also set before the start.
    AdService().Events().sdkInitialized.Add(this, &AdvController::SdkInitializationCompletedEvent);
    Network().SetSdkKey(_adsSettings ? _adsSettings->AppKey() : std::string());
    Network().Initialize();
}

void AdvController::OnEnable() {
    if (!_registered) return;
    // Listening comes before the loads, so that a result arriving at once still reaches its
    // handler.
    Listen(true);
    LoadInterstitial();
    LoadRewardedAd();
    LoadBanner();
}

void AdvController::OnDisable() {
    if (_registered) Listen(false);
}

void AdvController::OnDestroy() {
    if (!_registered) return;
    // Removed separately because Listen does not cover it: this handler lives from OnCreate to
    // OnDestroy, the others only while the component is enabled.
    AdService().Events().sdkInitialized.Remove(this,
                                               &AdvController::SdkInitializationCompletedEvent);
    if (g_instance.Get() == this) g_instance = nullptr;
}

// One list serves both directions, so a handler added here is also the one removed on disable. A
// new notification needs just one line.
void AdvController::Listen(bool listen) {
    Engine::AdEvents& events = AdService().Events();
    auto bind = [this, listen](auto& event, auto handler) {
        event.SetListening(listen, this, handler);
    };
    bind(events.interstitial.loaded, &AdvController::InterstitialAdLoadedEvent);
    bind(events.interstitial.loadFailed, &AdvController::InterstitialAdLoadFailedEvent);
    bind(events.interstitial.displayed, &AdvController::InterstitialAdOpenedEvent);
    bind(events.interstitial.hidden, &AdvController::InterstitialAdClosedEvent);
    bind(events.interstitial.displayFailed, &AdvController::InterstitialAdShowFailedEvent);
    bind(events.interstitial.revenuePaid, &AdvController::OnAdRevenuePaidEvent);
    bind(events.rewarded.loaded, &AdvController::RewardAdLoadEvent);
    bind(events.rewarded.loadFailed, &AdvController::RewardAdLoadFailedEvent);
    bind(events.rewarded.displayed, &AdvController::RewardAdShowedEvent);
    bind(events.rewarded.hidden, &AdvController::RewardVideoAdClosedEvent);
    bind(events.rewarded.displayFailed, &AdvController::RewardAdShowFailedEvent);
    bind(events.rewarded.rewardReceived, &AdvController::RewardedVideoAdRewardedEvent);
    bind(events.rewarded.revenuePaid, &AdvController::OnAdRevenuePaidEvent);
}

// No earlier show means no wait. With 45 seconds and a show at 12:00:00, a request at 12:00:44 is
// refused and one at 12:00:45 passes.
bool AdvController::SpacingPassed(WallTime now) const {
    if (!_previousShowIAds) return true;
    const std::chrono::duration<double> since = now - *_previousShowIAds;
    return since.count() >= double(_secondsBeforeShowNextInter);
}

void AdvController::TryToShowInterstitial() {
    // A refusal by switch, settings or level is reported as closed straight away, so a listener
    // need not wait for an ad that will not come.
    if (!IsEnableAds() || !_adsSettings ||
        !_adsSettings->CanShowInter(Shadehold::GameData::GameDataStorage::Level())) {
        OnInterestialClosed.Invoke();
        return;
    }
    const std::string& unit = _adsSettings->InterID();
    if (!Network().IsInterstitialReady(unit)) {
        // Only asks for a load. The ad is not shown when it arrives; that takes another call.
        Network().LoadInterstitial(unit);
        return;
    }
    const WallTime now = Engine::Time::Now();
    if (!SpacingPassed(now)) return;
    // Stamped when the show is requested, so the spacing counts from here and not from the moment
    // the ad is closed.
    _previousShowIAds = now;
    OnAdsShowing.Invoke(true);
    Network().ShowInterstitial(unit);
}

// Does not look at the ad switch or the spacing. It does stamp the shared time, so a rewarded ad
// pushes back the next regular interstitial. When nothing is ready, the request ends with false at
// once and a load is started for a later try.
void AdvController::ShowRewarded() {
    if (IsRewardedAdReady()) {
        OnAdsShowing.Invoke(true);
        _previousShowIAds = Engine::Time::Now();
        Network().ShowRewarded(_adsSettings->RewardID());
        return;
    }
    LoadRewardedAd();
    OnGetReward.Invoke(false);
}

// True implies that the settings are present, which ShowRewarded relies on when it reads the unit
// from them.
bool AdvController::IsRewardedAdReady() const {
    return _adsSettings && Network().IsRewardedReady(_adsSettings->RewardID());
}

// Applies the switch and the level rule, then leaves it to BannerController whether a banner is
// shown or first has to be created.
void AdvController::TryToShowBanner() {
    if (!IsEnableAds() || !_adsSettings ||
        !_adsSettings->CanShowBanner(Shadehold::GameData::GameDataStorage::Level()))
        return;
    if (BannerController* banner = _bannerController.Get()) banner->ShowBanner();
}

void AdvController::HideBanner() {
    if (BannerController* banner = _bannerController.Get()) banner->HideBanner();
}

void AdvController::LoadBanner() {
    if (!IsEnableAds()) return;
    if (BannerController* banner = _bannerController.Get()) banner->LoadBanner();
}

void AdvController::TryToShowInterstitialAfterSplash() {
    if (!IsEnableAds()) {
        OnInterestialClosed.Invoke();
        return;
    }
    // Ends an earlier wait first; two running at once would each show the ad.
    _splashWait.Stop();
    _splashWait = Engine::StartSequence(*this, ShowSplashInterstitialWhenReady());
}

// Polls once per frame, with the first check at the end of the current frame. Neither the level
// rule nor the spacing is consulted here, as both checks sit in TryToShowInterstitial. The unit is
// kept as a local string, so it lives across the waits.
Engine::Sequence AdvController::ShowSplashInterstitialWhenReady() {
    const std::string unit = _adsSettings ? _adsSettings->InterAfterSplashID() : std::string();
    Network().LoadInterstitial(unit);
    while (true) {
        co_await Engine::WaitEndOfFrame();
        if (Network().IsInterstitialReady(unit)) break;
    }
    _isSplashInterLoaded = true;
    OnAdsShowing.Invoke(true);
    Network().ShowInterstitial(unit);
}

void AdvController::StopTryingToShowInterstitialAfterSplash() {
    if (!_isSplashInterLoaded) {
        _splashWait.Stop();
        LoadInterstitial();
    }
    _isSplashInterLoaded = true;
}

void AdvController::StopLoadSplashInterstitial() {
    _isSplashInterLoaded = true;
}

void AdvController::LoadInterstitial() {
    if (_adsSettings) LoadInterstitial(_adsSettings->InterID());
}

void AdvController::LoadInterstitial(std::string_view interID) {
    Network().LoadInterstitial(interID);
}

void AdvController::LoadSplashInterstitial() {
    if (_adsSettings) LoadInterstitial(_adsSettings->InterAfterSplashID());
}

void AdvController::LoadRewardedAd() {
    if (_adsSettings) Network().LoadRewarded(_adsSettings->RewardID());
}

void AdvController::SdkInitializationCompletedEvent() {
    Engine::Log::Info("Initialization completed");
}

void AdvController::InterstitialAdLoadedEvent(const std::string&, const Engine::AdInfo&) {
    // Ends the back-off: the next failure counts as attempt 1 again.
    _retryAttemptInter = 0;
    Ads::SendAdResult("adv_inter_load", true);
}

void AdvController::InterstitialAdLoadFailedEvent(const std::string&, const Engine::AdError&) {
    OnInterestialClosed.Invoke();
    Ads::SendAdResult("adv_inter_load_false", false);
    // Counted before the delay is computed, so the first failure asks for the delay of attempt 1,
    // the second for that of attempt 2.
    ++_retryAttemptInter;
    const float delay = Ads::LoadRetryDelaySeconds(_retryAttemptInter);
    if (_isSplashInterLoaded) {
        Engine::Invoke(
            *this, [this] { LoadInterstitial(); }, delay);
    } else {
        Engine::Invoke(
            *this, [this] { LoadSplashInterstitial(); }, delay);
    }
}

void AdvController::InterstitialAdOpenedEvent(const std::string&, const Engine::AdInfo&) {
    // Raised at display as well as at hide, so GameAdsManager restarts its timeout when the ad
    // appears and again when it goes away.
    OnInterestialClosed.Invoke();
    Ads::SendAdResult("adv_inter_show", true);
}

// Loads a replacement at once, without the back-off; the attempt counter belongs to failed loads
// and stays as it is.
void AdvController::InterstitialAdShowFailedEvent(const std::string&, const Engine::AdError&,
                                                  const Engine::AdInfo&) {
    OnInterestialClosed.Invoke();
    Ads::SendAdResult("adv_inter_show_false", false);
    if (_isSplashInterLoaded) {
        LoadInterstitial();
    } else {
        LoadSplashInterstitial();
    }
}

void AdvController::InterstitialAdClosedEvent(const std::string&, const Engine::AdInfo&) {
    OnAdsShowing.Invoke(false);
    OnInterestialClosed.Invoke();
    // Restarting the wait means that two closes within the delay lead to one reload, not two.
    _interstitialReload.Stop();
    _interstitialReload = Engine::StartSequence(*this, ReloadInterstitial());
}

Engine::Sequence AdvController::ReloadInterstitial() {
    co_await Engine::WaitSeconds(_delayBeforeLoadInterstitial);
    // The regular unit, also after the splash interstitial.
    LoadInterstitial();
}

void AdvController::RewardAdLoadEvent(const std::string&, const Engine::AdInfo&) {
    Ads::SendAdResult("adv_reward_load", true);
    _retryAttemptReward = 0;
}

void AdvController::RewardAdLoadFailedEvent(const std::string&, const Engine::AdError&) {
    OnGetReward.Invoke(false);
    Ads::SendAdResult("adv_reward_load_false", false);
    ++_retryAttemptReward;
    // Rewarded loads have their own counter, so interstitial failures do not lengthen this delay.
    Engine::Invoke(
        *this, [this] { LoadRewardedAd(); }, Ads::LoadRetryDelaySeconds(_retryAttemptReward));
}

// Raises no public event: the outcome is known only after the ad is hidden or fails to show.
void AdvController::RewardAdShowedEvent(const std::string&, const Engine::AdInfo&) {
    Ads::SendAdResult("adv_reward_show", true);
}

void AdvController::RewardVideoAdClosedEvent(const std::string&, const Engine::AdInfo&) {
    OnAdsShowing.Invoke(false);
    // The result is not sent from here, because the reward notice may still be on its way;
    // SendRewardInfo reports it after the wait.
    _rewardReport.Stop();
    _rewardReport = Engine::StartSequence(*this, SendRewardInfo());
}

Engine::Sequence AdvController::SendRewardInfo() {
    // A reward notice that comes after the hidden one but within the wait still counts.
    co_await Engine::WaitSeconds(_delayBeforeSendRewardInfoInSeconds);
    // With a wait of 0.25 s, an ad hidden at 10.0 s and a reward notice at 10.1 s, the report at
    // 10.25 s is true. The flag is then cleared, so this reward is not reported again for the next
    // ad.
    OnGetReward.Invoke(_isGetReward);
    _isGetReward = false;
    LoadRewardedAd();
}

// Reports false directly instead of through SendRewardInfo, as there is no reward to wait for.
void AdvController::RewardAdShowFailedEvent(const std::string&, const Engine::AdError&,
                                            const Engine::AdInfo&) {
    OnGetReward.Invoke(false);
    Ads::SendAdResult("adv_reward_show_false", false);
    LoadRewardedAd();
}

void AdvController::RewardedVideoAdRewardedEvent(const std::string&, const Engine::AdReward&,
                                                 const Engine::AdInfo&) {
    // Only remembers the reward; listeners hear of it from SendRewardInfo once the ad is hidden.
    _isGetReward = true;
}

// Serves both the interstitial and the rewarded revenue notices.
void AdvController::OnAdRevenuePaidEvent(const std::string&, const Engine::AdInfo& info) {
    Ads::SendAdImpression(info);
}

}  // namespace Brightkit
