#pragma once
// The one component that talks to the ad network for interstitial and rewarded ads. It starts
// the SDK when created, keeps one regular interstitial and one rewarded ad loaded (reloading
// after every use, retrying failed loads with the growing back-off), serves show requests under
// the stored ad switch, the settings' level rule and a minimum spacing between full-screen ads,
// and reports every outcome through three events. Ad load, show and revenue results go to
// analytics. Banners are the banner controller's; this only decides whether one may show.
// The first controller created registers as Instance; a later one removes itself.
//
// The level rules read the framework level manager's saved level index (0 when absent).
// The ad switch lives in the saved data under "adsIsActive" (1 on, 0 off; absent reads as on
// and is written so). It governs interstitials and the banner; rewarded ads always serve.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/sequence/sequence.h"
#include "game/services/rewarded_ad_readiness.h"

namespace Engine {
struct AdError;
struct AdInfo;
struct AdReward;
}  // namespace Engine

namespace Brightkit {

namespace Ads {
class AdsSettings;
}
class BannerController;

struct AdvControllerDef {
    const Ads::AdsSettings* adsSettings = nullptr;  // outlives the controller
    BannerController* bannerController = nullptr;
    int secondsBeforeShowNextInter = 45;
    float delayBeforeSendRewardInfoInSeconds = 0.25f;  // seconds of game time
    float delayBeforeLoadInterstitial = 0.25f;
};

class AdvController final : public Engine::Component, public IRewardedAdReadiness {
public:
    static constexpr std::string_view AdsSwitchKey = "adsIsActive";
    using WallTime = std::chrono::system_clock::time_point;

    explicit AdvController(AdvControllerDef def = {});

    // The registered controller, or null.
    static AdvController* Instance();

    // The outcome of a rewarded request: true when the reward was earned. Also false for every
    // failed rewarded load, requested or not.
    Engine::Event<bool> OnGetReward;
    // An interstitial request is over for whatever reason; also raised for failed background
    // loads, and twice (displayed, hidden) for a shown interstitial.
    Engine::Event<> OnInterestialClosed;
    // True just before a full-screen ad shows, false when it is hidden.
    Engine::Event<bool> OnAdsShowing;

    bool IsEnableAds() const;
    // Off also hides the banner.
    void SetIsEnableAds(bool enabled);
    // The switch back on.
    static void Clear();

    // When the last full-screen ad was shown (wall clock); none: never in this run.
    const std::optional<WallTime>& PreviousShowInternal() const { return _previousShowIAds; }
    void SetPreviousShowInternal(std::optional<WallTime> time) { _previousShowIAds = time; }

    void TryToShowInterstitial();
    void ShowRewarded();
    bool IsRewardedAdReady() const override;
    void TryToShowBanner();
    void HideBanner();
    void LoadBanner();

    // The interstitial after the splash screen: loads its unit and shows it as soon as it is
    // ready, with no time limit, unless stopped.
    void TryToShowInterstitialAfterSplash();
    void StopTryingToShowInterstitialAfterSplash();
    void StopLoadSplashInterstitial();

    void LoadInterstitial();
    void LoadInterstitial(std::string_view interID);
    void LoadSplashInterstitial();
    void LoadRewardedAd();

    int RetryAttemptInter() const { return _retryAttemptInter; }
    int RetryAttemptReward() const { return _retryAttemptReward; }
    bool IsSplashInterLoaded() const { return _isSplashInterLoaded; }

    void SdkInitializationCompletedEvent();
    void InterstitialAdLoadedEvent(const std::string& adUnit, const Engine::AdInfo& info);
    void InterstitialAdLoadFailedEvent(const std::string& adUnit, const Engine::AdError& error);
    void InterstitialAdOpenedEvent(const std::string& adUnit, const Engine::AdInfo& info);
    void InterstitialAdClosedEvent(const std::string& adUnit, const Engine::AdInfo& info);
    void InterstitialAdShowFailedEvent(const std::string& adUnit, const Engine::AdError& error,
                                       const Engine::AdInfo& info);
    void RewardAdLoadEvent(const std::string& adUnit, const Engine::AdInfo& info);
    void RewardAdLoadFailedEvent(const std::string& adUnit, const Engine::AdError& error);
    void RewardAdShowedEvent(const std::string& adUnit, const Engine::AdInfo& info);
    void RewardVideoAdClosedEvent(const std::string& adUnit, const Engine::AdInfo& info);
    void RewardAdShowFailedEvent(const std::string& adUnit, const Engine::AdError& error,
                                 const Engine::AdInfo& info);
    void RewardedVideoAdRewardedEvent(const std::string& adUnit, const Engine::AdReward& reward,
                                      const Engine::AdInfo& info);
    void OnAdRevenuePaidEvent(const std::string& adUnit, const Engine::AdInfo& info);

    // Registers (or removes a later copy), gives the SDK its key and starts it.
    void OnCreate() override;
    // Listens to the ad notifications, then loads an interstitial, a rewarded ad and the
    // banner; disabling stops listening (loads under way go on).
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Listen(bool listen);
    bool SpacingPassed(WallTime now) const;
    Engine::Sequence SendRewardInfo();
    Engine::Sequence ReloadInterstitial();
    Engine::Sequence ShowSplashInterstitialWhenReady();

    const Ads::AdsSettings* _adsSettings;
    Engine::Ref<BannerController> _bannerController;
    std::optional<WallTime> _previousShowIAds;
    int _secondsBeforeShowNextInter;
    int _retryAttemptInter = 0;
    int _retryAttemptReward = 0;
    bool _isSplashInterLoaded = true;
    float _delayBeforeSendRewardInfoInSeconds;
    float _delayBeforeLoadInterstitial;
    bool _isGetReward = false;
    bool _registered = false;
    Engine::SequenceHandle _rewardReport;
    Engine::SequenceHandle _interstitialReload;
    Engine::SequenceHandle _splashWait;
};

}  // namespace Brightkit
