#pragma once
// The ad mediation SDK as the game uses it: the SDK key and initialisation; interstitial and
// rewarded ads loaded, asked for readiness and shown by ad unit identifier; one banner per unit
// created at a screen position, shown and hidden; and the notifications of each kind, every one
// carrying the unit and an ad information record (or an error record).
//
// The game calls the AdsService of the current runtime (Runtime::GetService<AdsService>()).
// Its notifications are the service's events, so listeners stay when the network behind them
// is replaced. A network raises them on the main thread, and never inside the call that caused
// them: a load, a show or a close is answered from a later frame stage.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/service.h"
#include "engine/math/color.h"

namespace Engine {

class Runtime;
class SimulatedAdNetwork;
struct SimulatedAdNetworkSettings;

enum class AdFormat { Interstitial, Rewarded, Banner };
// "INTER", "REWARDED", "BANNER": the format names the revenue records carry.
std::string_view AdFormatName(AdFormat format);

struct AdInfo {
    std::string adUnitIdentifier;
    std::string format;       // AdFormatName
    std::string networkName;  // the network that served the impression
    double revenue = 0;       // in US dollars; 0 until the ad is displayed
};

struct AdError {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

enum class BannerPosition { BottomCenter, TopCenter };

// The notifications of interstitial or rewarded units.
struct FullScreenAdEvents {
    Event<const std::string&, const AdInfo&> loaded;
    Event<const std::string&, const AdError&> loadFailed;
    Event<const std::string&, const AdInfo&> displayed;
    Event<const std::string&, const AdInfo&> hidden;
    Event<const std::string&, const AdError&, const AdInfo&> displayFailed;
    Event<const std::string&, const AdInfo&> revenuePaid;
};

struct RewardedAdEvents : FullScreenAdEvents {
    Event<const std::string&, const AdReward&, const AdInfo&> rewardReceived;
};

struct BannerAdEvents {
    Event<const std::string&, const AdInfo&> loaded;
    Event<const std::string&, const AdError&> loadFailed;
    Event<const std::string&, const AdInfo&> clicked;
    Event<const std::string&, const AdInfo&> revenuePaid;
    Event<const std::string&, const AdInfo&> expanded;
    Event<const std::string&, const AdInfo&> collapsed;
};

struct AdEvents {
    Event<> sdkInitialized;
    FullScreenAdEvents interstitial;
    RewardedAdEvents rewarded;
    BannerAdEvents banner;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    // The key is a deployment secret: a network keeps it and never logs it.
    virtual void SetSdkKey(std::string_view key) = 0;
    // Answered by AdEvents::sdkInitialized.
    virtual void Initialize() = 0;

    // Answered by `loaded` or `loadFailed` of the format's events.
    virtual void LoadInterstitial(std::string_view adUnit) = 0;
    virtual bool IsInterstitialReady(std::string_view adUnit) const = 0;
    virtual void ShowInterstitial(std::string_view adUnit) = 0;
    virtual void LoadRewarded(std::string_view adUnit) = 0;
    virtual bool IsRewardedReady(std::string_view adUnit) const = 0;
    virtual void ShowRewarded(std::string_view adUnit) = 0;

    // Creating starts the banner's load; a unit has one banner, made again by a second call.
    virtual void CreateBanner(std::string_view adUnit, BannerPosition position) = 0;
    virtual void SetBannerExtraParameter(std::string_view adUnit, std::string_view key,
                                         std::string_view value) = 0;
    virtual void SetBannerBackgroundColor(std::string_view adUnit, Color color) = 0;
    virtual void ShowBanner(std::string_view adUnit) = 0;
    virtual void HideBanner(std::string_view adUnit) = 0;

protected:
    AdEvents& Events() const { return *_events; }

private:
    friend class AdsService;
    AdEvents* _events = nullptr;  // the service's, set when the network is installed
};

// A run's settings for the simulated network given on the command line; each one given
// replaces the asset's value.
struct AdNetworkOverride {
    std::optional<double> fillRate{};        // in [0, 1]
    std::optional<double> latencySeconds{};  // >= 0
};

class AdsService final : public Service {
public:
    // Starts with a simulated network of default settings, seeded from the runtime's seed.
    explicit AdsService(Runtime& runtime);
    ~AdsService() override;

    AdNetwork& Network() const { return *_network; }
    // Null puts a fresh default simulated network in place. Listeners of Events() stay.
    void SetNetwork(std::unique_ptr<AdNetwork> network);
    // A fresh simulated network with `settings`, seeded from the run's seed, the command
    // line's override applied.
    void UseSimulation(const SimulatedAdNetworkSettings& settings);
    // The simulated network when it is the one in place, else null.
    SimulatedAdNetwork* Simulated() const;

    AdEvents& Events() { return _events; }

    // For the command line: an empty text when taken, else what is wrong (nothing is taken
    // then). Applies to the simulated network in place and to any installed later.
    std::string OverrideSimulation(AdNetworkOverride override);
    const AdNetworkOverride& SimulationOverride() const { return _override; }

private:
    Runtime& _runtime;
    AdEvents _events;
    AdNetworkOverride _override;
    std::unique_ptr<AdNetwork> _network;
};

}  // namespace Engine
