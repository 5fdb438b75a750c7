#pragma once
// An ad network inside the game, for the desktop and headless runs. A load is answered after
// `latencySeconds` of real time and is filled with probability `fillRate` (its own generator,
// seeded from the run's seed, so a headless run replays and the game's own draws stay as they
// are). Showing a ready ad opens a display that the placeholder ad page shows and closes:
// an interstitial may be closed once it has shown for `interstitialClosableAfter` seconds; a
// rewarded one counts down `rewardedCountdown` seconds, then grants its reward; closing it
// earlier earns nothing. Each impression pays `revenuePerImpression` of its format.
// The banner of a unit loads like an ad and, while shown and loaded, is a strip at its
// position. Notifications come from timed tasks of the runtime's sequence runner: on the main
// thread, never inside the call that caused them.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/ads/ad_network.h"
#include "engine/core/random.h"

namespace Engine {

struct SimulatedAdNetworkSettings {
    double latencySeconds = 1.0;
    double fillRate = 1.0;
    double interstitialClosableAfter = 3.0;
    double rewardedCountdown = 5.0;
    std::string networkName = "Simulated Network";
    double interstitialRevenue = 0.004;
    double rewardedRevenue = 0.012;
    double bannerRevenue = 0.0006;
};

// The full-screen ad on screen.
struct AdDisplay {
    AdFormat format = AdFormat::Interstitial;
    AdInfo info;
    double shownAt = 0;  // real time
    bool rewardGranted = false;
};

struct SimulatedBanner {
    std::string adUnit;
    BannerPosition position = BannerPosition::BottomCenter;
    Color background = Color::White();
    std::map<std::string, std::string, std::less<>> extraParameters{};
    bool loaded = false;
    bool shown = false;  // asked to show; on screen only once loaded
    bool OnScreen() const { return loaded && shown; }
};

class SimulatedAdNetwork final : public AdNetwork {
public:
    SimulatedAdNetwork(SimulatedAdNetworkSettings settings, uint64_t seed);
    ~SimulatedAdNetwork() override;

    void SetSdkKey(std::string_view key) override;
    bool HasSdkKey() const { return !_sdkKey.empty(); }
    void Initialize() override;

    void LoadInterstitial(std::string_view adUnit) override;
    bool IsInterstitialReady(std::string_view adUnit) const override;
    void ShowInterstitial(std::string_view adUnit) override;
    void LoadRewarded(std::string_view adUnit) override;
    bool IsRewardedReady(std::string_view adUnit) const override;
    void ShowRewarded(std::string_view adUnit) override;

    void CreateBanner(std::string_view adUnit, BannerPosition position) override;
    void SetBannerExtraParameter(std::string_view adUnit, std::string_view key,
                                 std::string_view value) override;
    void SetBannerBackgroundColor(std::string_view adUnit, Color color) override;
    void ShowBanner(std::string_view adUnit) override;
    void HideBanner(std::string_view adUnit) override;

    // The full-screen ad shown now, if any.
    const std::optional<AdDisplay>& Display() const { return _display; }
    double SecondsShown() const;
    // Seconds until the display may be closed (0 when it may).
    double SecondsUntilClosable() const;
    // Seconds until a rewarded display grants its reward (0 once granted or for others).
    double SecondsUntilReward() const;
    // Ends the display when it may be closed: `hidden` follows. False (nothing changes) when
    // no ad is shown or it may not be closed yet.
    bool CloseDisplay();

    // Null when the unit has no banner.
    const SimulatedBanner* Banner(std::string_view adUnit) const;
    // The banner on screen, if any (the last shown of several).
    const SimulatedBanner* BannerOnScreen() const;

    const SimulatedAdNetworkSettings& Settings() const { return _settings; }
    void SetFillRate(double fillRate) { _settings.fillRate = fillRate; }
    void SetLatency(double seconds) { _settings.latencySeconds = seconds; }

private:
    struct Unit {
        AdFormat format = AdFormat::Interstitial;
        bool loading = false;
        bool ready = false;
    };

    void Load(AdFormat format, std::string_view adUnit);
    bool IsReady(AdFormat format, std::string_view adUnit) const;
    void Show(AdFormat format, std::string_view adUnit);
    void FinishLoad(AdFormat format, const std::string& adUnit);
    void GrantReward(uint64_t display);
    void FinishBannerLoad(const std::string& adUnit, uint64_t generation);
    FullScreenAdEvents& EventsOf(AdFormat format) const;
    AdInfo InfoOf(AdFormat format, const std::string& adUnit, bool paid) const;
    bool Filled();
    // Runs `notify` `seconds` of real time from now, in a later frame stage, while this network
    // lives.
    void Deliver(double seconds, std::function<void()> notify);

    SimulatedAdNetworkSettings _settings;
    RandomSource _random;
    std::string _sdkKey;
    std::map<std::string, Unit, std::less<>> _units;
    std::optional<AdDisplay> _display;
    uint64_t _displayCount = 0;  // identifies the display a pending reward belongs to
    std::map<std::string, SimulatedBanner, std::less<>> _banners;
    std::map<std::string, uint64_t, std::less<>> _bannerGenerations;
    std::string _lastShownBanner;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Engine
