#pragma once
// The one banner ad of the game: created at the bottom centre through the runtime's ad
// network, shown and hidden on request, failed loads retried with the growing back-off,
// banner results and revenue reported to analytics. It decides nothing: the ad switch and the
// level rule are the ads controller's, the places the placement policy's.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Engine {
struct AdError;
struct AdInfo;
}  // namespace Engine

namespace Brightkit {

namespace Ads {
class AdsSettings;
}

struct BannerControllerDef {
    const Ads::AdsSettings* adsSettings = nullptr;  // outlives the controller
};

class BannerController final : public Engine::Component {
public:
    explicit BannerController(BannerControllerDef def = {}) : _adsSettings(def.adsSettings) {}

    // Creates the banner of the settings' unit at the bottom centre, adaptive, on opaque white.
    void LoadBanner();
    // Shows the loaded banner; before its first load, creates it instead (no show follows).
    void ShowBanner();
    void HideBanner();

    bool IsLoaded() const { return _isLoaded; }
    int RetryAttempt() const { return _retryAttempt; }

    void OnBannerAdLoadedEvent(const std::string& adUnit, const Engine::AdInfo& info);
    void OnBannerAdLoadFailedEvent(const std::string& adUnit, const Engine::AdError& error);
    void OnBannerAdClickedEvent(const std::string&, const Engine::AdInfo&) {}
    void OnBannerAdRevenuePaidEvent(const std::string&, const Engine::AdInfo&) {}
    void OnBannerAdExpandedEvent(const std::string&, const Engine::AdInfo&) {}
    void OnBannerAdCollapsedEvent(const std::string&, const Engine::AdInfo&) {}
    void OnAdRevenuePaidEvent(const std::string& adUnit, const Engine::AdInfo& info);

    // Listens to the banner notifications while enabled.
    void OnEnable() override;
    void OnDisable() override;

private:
    void Listen(bool listen);

    const Ads::AdsSettings* _adsSettings;
    bool _isLoaded = false;
    int _retryAttempt = 0;
};

}  // namespace Brightkit
