#pragma once
// ads_settings.json: the ad settings, the ads controller's waits, the placement rules and the
// simulated ad network of the desktop game, loaded all or nothing with every problem named
// by file and JSON path.
//
//   {"appKey": "",                      the mediation SDK key (letters, digits, '-', '_');
//                                       empty: the simulated network still serves ads
//    "interAfterSplashAndroid", "interAndroid", "rewardAndroid", "bannerAndroid",
//    "interAfterSplashIOS", "interIOS", "rewardIOS", "bannerIOS": ad unit identifiers,
//    "deviceAdsID": [test device identifiers], "bannerTest": a banner unit,
//    "showInterFromLevel", "showInterEachLevel" (1 or more), "showBannerFromLevel",
//    "controller": {"secondsBeforeShowNextInter", "delayBeforeSendRewardInfoInSeconds",
//                   "delayBeforeLoadInterstitial"},
//    "placements": {"startShowAdsFromLevel": passed levels, "interstitialTimeOut": seconds},
//    "simulatedNetwork": {"latencySeconds", "fillRate" (0 to 1), "interstitialClosableAfter",
//                         "rewardedCountdown"}}

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/ads/simulated_ad_network.h"
#include "game/game_data/asset_load.h"
#include "game/services/ads/ads_settings.h"

namespace Brightkit::Ads {

struct AdControllerTimings {
    int secondsBeforeShowNextInter = 45;
    float delayBeforeSendRewardInfoInSeconds = 0.25f;
    float delayBeforeLoadInterstitial = 0.25f;
};

struct AdPlacementSettings {
    int startShowAdsFromLevel = 2;   // passed levels before the finish page shows ads
    float interstitialTimeOut = 30;  // seconds of real time after the last ad outcome
};

struct AdsSettingsAsset {
    static constexpr const char* File = "ads_settings.json";

    AdsSettings settings;
    AdControllerTimings controller;
    AdPlacementSettings placements;
    Engine::SimulatedAdNetworkSettings network;

    // One line for the asset check; it never shows the key.
    std::string Summary() const;
};

Shadehold::GameData::AssetLoad<AdsSettingsAsset> ParseAdsSettings(std::string_view text,
                                                                  std::string fileName);
Shadehold::GameData::AssetLoad<AdsSettingsAsset> LoadAdsSettings(const std::filesystem::path& file);

}  // namespace Brightkit::Ads
