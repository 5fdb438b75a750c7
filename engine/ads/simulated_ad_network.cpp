/*
 * Answers ad requests from local state, random draws and timed tasks. A load leaves its unit
 * ready, a show uses that readiness up and opens the single full-screen display, and CloseDisplay
 * empties it again, so a unit must be loaded anew before each show. Banners live in a map of their
 * own and do not occupy the display. Each notification runs inside a task started by Deliver, so
 * state changed by a call is already visible before its listeners hear of it.
 */
#include "engine/ads/simulated_ad_network.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/sequence/task.h"

namespace Engine {

namespace {

constexpr int NoFillCode = 204;
constexpr int NotReadyCode = -24;
constexpr int AlreadyShowingCode = -23;
constexpr int NoUnitCode = -5603;

// A task, not a delayed call: the network is not a component. The flag says whether the
// network still lives when the wait is over.
Task DeliverLater(std::weak_ptr<bool> alive, double seconds, std::function<void()> notify) {
    co_await WaitSecondsRealtime(float(seconds));
    // The network holds the only strong reference to the flag, so lock() fails once it is
    // destroyed. The callbacks capture a raw `this` and must not run after that.
    if (alive.lock()) notify();
}

}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdNetworkSettings settings, uint64_t seed)
    : _settings(std::move(settings)), _random(seed) {}

SimulatedAdNetwork::~SimulatedAdNetwork() = default;

void SimulatedAdNetwork::Deliver(double seconds, std::function<void()> notify) {
    // A negative delay, which SetLatency accepts, becomes zero here.
    DeliverLater(_alive, std::max(0.0, seconds), std::move(notify));
}

void SimulatedAdNetwork::SetSdkKey(std::string_view key) {
    _sdkKey = key;
}

void SimulatedAdNetwork::Initialize() {
    if (_sdkKey.empty()) {
        Log::Warning("ads: no SDK key is set; the simulated ad network serves ads locally");
    }
    Deliver(0, [this] { Events().sdkInitialized.Invoke(); });
}

bool SimulatedAdNetwork::Filled() {
    // One number is drawn per call, so in a replayed run the order in which loads finish decides
    // which of them fail. With a rate of 0.25, a draw of 0.2 fills and 0.3 does not.
    return _random.Value() <= _settings.fillRate;
}

FullScreenAdEvents& SimulatedAdNetwork::EventsOf(AdFormat format) const {
    if (format == AdFormat::Rewarded) return Events().rewarded;
    return Events().interstitial;
}

AdInfo SimulatedAdNetwork::InfoOf(AdFormat format, const std::string& adUnit, bool paid) const {
    double revenue = 0;
    if (paid) {
        revenue = format == AdFormat::Rewarded ? _settings.rewardedRevenue
                  : format == AdFormat::Banner ? _settings.bannerRevenue
                                               : _settings.interstitialRevenue;
    }
    return {adUnit, std::string(AdFormatName(format)), _settings.networkName, revenue};
}

void SimulatedAdNetwork::Load(AdFormat format, std::string_view adUnit) {
    std::string unit(adUnit);
    Unit& state = _units[unit];
    state.format = format;
    // One request in flight per unit; a second one is answered by the first.
    if (state.loading) return;
    state.loading = true;
    // The latency is read now, so a later SetLatency leaves this request alone. The task captures
    // the owned string because the caller's view may be gone when it runs.
    Deliver(_settings.latencySeconds, [this, format, unit] { FinishLoad(format, unit); });
}

void SimulatedAdNetwork::FinishLoad(AdFormat format, const std::string& adUnit) {
    Unit& state = _units[adUnit];
    // Cleared before any listener runs, so that one may call Load again from its handler;
    // otherwise the retry would be dropped as already in flight.
    state.loading = false;
    FullScreenAdEvents& events = EventsOf(format);
    // Tested before Filled(), so an empty identifier uses up no random draw.
    if (adUnit.empty()) {
        events.loadFailed.Invoke(adUnit, {NoUnitCode, "No ad unit identifier"});
        return;
    }
    if (!Filled()) {
        events.loadFailed.Invoke(adUnit, {NoFillCode, "No fill"});
        return;
    }
    // Set before `loaded` is raised, so a listener can show the ad at once. The failure paths
    // above leave `ready` untouched: an ad loaded earlier survives a failed reload.
    state.ready = true;
    events.loaded.Invoke(adUnit, InfoOf(format, adUnit, false));
}

bool SimulatedAdNetwork::IsReady(AdFormat format, std::string_view adUnit) const {
    // A lookup with find adds no entry for an unknown unit, as operator[] would.
    auto found = _units.find(adUnit);
    return found != _units.end() && found->second.format == format && found->second.ready;
}

void SimulatedAdNetwork::Show(AdFormat format, std::string_view adUnit) {
    std::string unit(adUnit);
    const AdInfo info = InfoOf(format, unit, false);
    // A refused show does not clear `ready`, so an ad blocked by another display can still be
    // shown later.
    if (_display || !IsReady(format, adUnit)) {
        const AdError error = _display ? AdError{AlreadyShowingCode, "Another ad is showing"}
                                       : AdError{NotReadyCode, "Ad not ready"};
        Deliver(0, [this, format, unit, error, info] {
            EventsOf(format).displayFailed.Invoke(unit, error, info);
        });
        return;
    }
    _units[unit].ready = false;
    // The reward task carries this number to recognise its own display.
    const uint64_t display = ++_displayCount;
    const AdInfo paid = InfoOf(format, unit, true);
    // The display opens here, ahead of its notification, so a second show in the same frame is
    // already refused.
    _display = AdDisplay{format, paid, Time::RealTime(), false};
    // One task raises both, which keeps `displayed` ahead of `revenuePaid`.
    Deliver(0, [this, format, unit, paid] {
        EventsOf(format).displayed.Invoke(unit, paid);
        EventsOf(format).revenuePaid.Invoke(unit, paid);
    });
    if (format == AdFormat::Rewarded) {
        Deliver(_settings.rewardedCountdown, [this, display] { GrantReward(display); });
    }
}

void SimulatedAdNetwork::GrantReward(uint64_t display) {
    // The display it was counting for may have been closed early.
    if (!_display || display != _displayCount || _display->rewardGranted) return;
    _display->rewardGranted = true;
    // Copied because a listener may call CloseDisplay, which destroys the original.
    const AdInfo info = _display->info;
    Events().rewarded.rewardReceived.Invoke(info.adUnitIdentifier, AdReward{"reward", 1}, info);
}

void SimulatedAdNetwork::LoadInterstitial(std::string_view adUnit) {
    Load(AdFormat::Interstitial, adUnit);
}
bool SimulatedAdNetwork::IsInterstitialReady(std::string_view adUnit) const {
    return IsReady(AdFormat::Interstitial, adUnit);
}
void SimulatedAdNetwork::ShowInterstitial(std::string_view adUnit) {
    Show(AdFormat::Interstitial, adUnit);
}
void SimulatedAdNetwork::LoadRewarded(std::string_view adUnit) {
    Load(AdFormat::Rewarded, adUnit);
}
bool SimulatedAdNetwork::IsRewardedReady(std::string_view adUnit) const {
    return IsReady(AdFormat::Rewarded, adUnit);
}
void SimulatedAdNetwork::ShowRewarded(std::string_view adUnit) {
    Show(AdFormat::Rewarded, adUnit);
}

double SimulatedAdNetwork::SecondsShown() const {
    return _display ? Time::RealTime() - _display->shownAt : 0;
}

double SimulatedAdNetwork::SecondsUntilClosable() const {
    // A rewarded ad may be closed at any time; before its reward that forfeits it.
    if (!_display || _display->format == AdFormat::Rewarded) return 0;
    // With the default of 3 seconds, an ad shown for 1.2 seconds gives 1.8; from 3 seconds on it
    // gives 0.
    return std::max(0.0, _settings.interstitialClosableAfter - SecondsShown());
}

double SimulatedAdNetwork::SecondsUntilReward() const {
    if (!_display || _display->format != AdFormat::Rewarded || _display->rewardGranted) return 0;
    // The grant itself comes from a task; until it has run the countdown reads a last sliver.
    return std::max(0.0, _settings.rewardedCountdown - SecondsShown());
}

bool SimulatedAdNetwork::CloseDisplay() {
    // The first test is needed because SecondsUntilClosable() is also 0 when nothing is shown.
    if (!_display || SecondsUntilClosable() > 0) return false;
    const AdFormat format = _display->format;
    // Taken before reset() destroys the display. It is the paid record, so `hidden` carries the
    // revenue too.
    const AdInfo info = _display->info;
    _display.reset();
    Deliver(0,
            [this, format, info] { EventsOf(format).hidden.Invoke(info.adUnitIdentifier, info); });
    return true;
}

void SimulatedAdNetwork::CreateBanner(std::string_view adUnit, BannerPosition position) {
    std::string unit(adUnit);
    SimulatedBanner& banner = _banners[unit];
    // Making a banner again discards its background, extra parameters and shown flag, so callers
    // must set them after this call.
    banner = SimulatedBanner{.adUnit = unit, .position = position};
    // Two calls within the latency start two tasks, numbered 1 and 2; the first finds the count at
    // 2 and does nothing.
    const uint64_t generation = ++_bannerGenerations[unit];
    Deliver(_settings.latencySeconds,
            [this, unit, generation] { FinishBannerLoad(unit, generation); });
}

void SimulatedAdNetwork::FinishBannerLoad(const std::string& adUnit, uint64_t generation) {
    // A banner made again meanwhile has a load of its own.
    if (_bannerGenerations[adUnit] != generation) return;
    auto found = _banners.find(adUnit);
    if (found == _banners.end()) return;
    if (adUnit.empty() || !Filled()) {
        Events().banner.loadFailed.Invoke(adUnit, adUnit.empty()
                                                      ? AdError{NoUnitCode, "No ad unit identifier"}
                                                      : AdError{NoFillCode, "No fill"});
        return;
    }
    found->second.loaded = true;
    Events().banner.loaded.Invoke(adUnit, InfoOf(AdFormat::Banner, adUnit, false));
    if (found->second.shown) {
        const AdInfo paid = InfoOf(AdFormat::Banner, adUnit, true);
        Events().banner.revenuePaid.Invoke(adUnit, paid);
    }
}

void SimulatedAdNetwork::SetBannerExtraParameter(std::string_view adUnit, std::string_view key,
                                                 std::string_view value) {
    auto found = _banners.find(adUnit);
    // A unit without a banner is ignored, so CreateBanner has to come first.
    if (found != _banners.end()) found->second.extraParameters[std::string(key)] = value;
}

void SimulatedAdNetwork::SetBannerBackgroundColor(std::string_view adUnit, Color color) {
    auto found = _banners.find(adUnit);
    if (found != _banners.end()) found->second.background = color;
}

void SimulatedAdNetwork::ShowBanner(std::string_view adUnit) {
    auto found = _banners.find(adUnit);
    if (found == _banners.end()) return;
    SimulatedBanner& banner = found->second;
    // Repeating the call on a visible banner pays nothing, while hiding and showing it again
    // counts as a new impression. A banner still loading is paid for from FinishBannerLoad.
    const bool cameOnScreen = banner.loaded && !banner.shown;
    banner.shown = true;
    _lastShownBanner = banner.adUnit;
    if (!cameOnScreen) return;
    const std::string unit = banner.adUnit;
    const AdInfo paid = InfoOf(AdFormat::Banner, unit, true);
    Deliver(0, [this, unit, paid] { Events().banner.revenuePaid.Invoke(unit, paid); });
}

void SimulatedAdNetwork::HideBanner(std::string_view adUnit) {
    auto found = _banners.find(adUnit);
    // `loaded` stays set, so the next ShowBanner puts it back without another load.
    if (found != _banners.end()) found->second.shown = false;
}

const SimulatedBanner* SimulatedAdNetwork::Banner(std::string_view adUnit) const {
    auto found = _banners.find(adUnit);
    return found == _banners.end() ? nullptr : &found->second;
}

const SimulatedBanner* SimulatedAdNetwork::BannerOnScreen() const {
    const SimulatedBanner* last = Banner(_lastShownBanner);
    // The last one asked for may be hidden or still loading; then the first visible banner in
    // identifier order is taken.
    if (last && last->OnScreen()) return last;
    for (const auto& [unit, banner] : _banners) {
        if (banner.OnScreen()) return &banner;
    }
    return nullptr;
}

}  // namespace Engine
