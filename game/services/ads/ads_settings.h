#pragma once
// The ad settings asset: the mediation SDK key, the ad unit identifiers of both phone
// platforms (only the Android ones are read) and the level rules of interstitials and the
// banner. Levels are counted from 1 by the rules; the index given to them counts from 0.

#include <string>
#include <vector>

namespace Brightkit::Ads {

struct AdsSettingsDef {
    std::string appKey{};  // a deployment secret; never logged or shown
    std::string interAfterSplashAndroid{};
    std::string interAndroid{};
    std::string rewardAndroid{};
    std::string bannerAndroid{};
    std::string interAfterSplashIOS{};
    std::string interIOS{};
    std::string rewardIOS{};
    std::string bannerIOS{};
    std::vector<std::string> deviceAdsID{};
    int showInterFromLevel = 2;
    int showInterEachLevel = 1;  // 1 or more
    int showBannerFromLevel = 2;
    std::string bannerTest{};
};

class AdsSettings {
public:
    explicit AdsSettings(AdsSettingsDef def = {});

    const std::string& AppKey() const { return _def.appKey; }
    const std::vector<std::string>& DeviceAdsID() const { return _def.deviceAdsID; }
    const std::string& InterAfterSplashID() const { return _def.interAfterSplashAndroid; }
    const std::string& InterID() const { return _def.interAndroid; }
    const std::string& RewardID() const { return _def.rewardAndroid; }
    const std::string& BannerID() const { return _def.bannerAndroid; }

    // (levelIndex + 1) is a multiple of the interstitial step and at least its first level.
    bool CanShowInter(int levelIndex) const;
    // (levelIndex + 1) is at least the banner's first level.
    bool CanShowBanner(int levelIndex) const;

private:
    AdsSettingsDef _def;
};

}  // namespace Brightkit::Ads
