/*
 * Drives one banner unit through the ad network and keeps track of whether it has loaded.
 * LoadBanner creates the banner, the network answers through the handlers bound in Listen, and
 * ShowBanner uses the flag they set to choose between showing and creating. A failed load
 * schedules LoadBanner again, with a delay taken from the count of failures in a row. Without
 * settings, the load, show and hide calls do nothing.
 */
#include "game/services/ads/banner_controller.h"

#include "engine/ads/ad_network.h"
#include "engine/core/runtime.h"
#include "engine/sequence/delayed_call.h"
#include "game/services/ads/ad_analytics.h"
#include "game/services/ads/ads_settings.h"
#include "game/services/ads/load_retry.h"

namespace Brightkit {

namespace {
Engine::AdsService& AdService() {
    return Engine::Runtime::Current().GetService<Engine::AdsService>();
}
}  // namespace

void BannerController::OnEnable() {
    Listen(true);
}

void BannerController::OnDisable() {
    Listen(false);
}

// The same list adds and removes the handlers, which keeps enable and disable in step.
void BannerController::Listen(bool listen) {
    Engine::BannerAdEvents& events = AdService().Events().banner;
    auto bind = [this, listen](auto& event, auto handler) {
        event.SetListening(listen, this, handler);
    };
    bind(events.loaded, &BannerController::OnBannerAdLoadedEvent);
    bind(events.loadFailed, &BannerController::OnBannerAdLoadFailedEvent);
    bind(events.clicked, &BannerController::OnBannerAdClickedEvent);
    bind(events.revenuePaid, &BannerController::OnBannerAdRevenuePaidEvent);
    bind(events.expanded, &BannerController::OnBannerAdExpandedEvent);
    bind(events.collapsed, &BannerController::OnBannerAdCollapsedEvent);
    // Second handler on the same notice. The one bound above has an empty body, so each payment is
    // sent to analytics once.
    bind(events.revenuePaid, &BannerController::OnAdRevenuePaidEvent);
}

void BannerController::LoadBanner() {
    if (!_adsSettings) return;
    const std::string& unit = _adsSettings->BannerID();
    Engine::AdNetwork& network = AdService().Network();
    // Creation comes first; the parameter and colour calls below refer to the banner by the same
    // unit.
    network.CreateBanner(unit, Engine::BannerPosition::BottomCenter);
    network.SetBannerExtraParameter(unit, "adaptive_banner", "true");
    network.SetBannerBackgroundColor(unit, Engine::Color{1, 1, 1, 1});
}

void BannerController::ShowBanner() {
    if (!_adsSettings) return;
    if (!_isLoaded) {
        LoadBanner();
        return;
    }
    AdService().Network().ShowBanner(_adsSettings->BannerID());
}

void BannerController::HideBanner() {
    if (_adsSettings) AdService().Network().HideBanner(_adsSettings->BannerID());
}

void BannerController::OnBannerAdLoadedEvent(const std::string&, const Engine::AdInfo&) {
    _retryAttempt = 0;
    // Nothing here sets this back to false, so after the first load ShowBanner goes straight to
    // the network, even if a later load fails.
    _isLoaded = true;
    Ads::SendAdResult("adv_banner_loaded", true);
}

// Counts first, so the first failure waits for the delay of attempt 1; a successful load resets
// the count to 0.
void BannerController::OnBannerAdLoadFailedEvent(const std::string&, const Engine::AdError&) {
    ++_retryAttempt;
    Engine::Invoke(
        *this, [this] { LoadBanner(); }, Ads::LoadRetryDelaySeconds(_retryAttempt));
    Ads::SendAdResult("adv_banner_load_false", false);
}

void BannerController::OnAdRevenuePaidEvent(const std::string&, const Engine::AdInfo& info) {
    Ads::SendAdImpression(info);
}

}  // namespace Brightkit
