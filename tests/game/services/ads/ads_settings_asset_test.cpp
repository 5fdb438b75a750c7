/*
 * Checks the parsing of the ad settings. A complete JSON object is the common start: it is read
 * unchanged to compare the values, or altered in one spot, written back to text and parsed again
 * to see which error comes out. Separate tests cover malformed text, which cannot be made from a
 * JSON object, and the shipped file. Two tests make sure that the app key appears neither in the
 * summary nor in an error.
 */
#include "game/services/ads/ads_settings_asset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

namespace {

using Brightkit::Ads::ParseAdsSettings;

// Returns a new object on each call, so a test may alter its own freely. The ad IDs all differ, so
// a value read from the wrong field, or from the other platform's, fails the comparison.
nlohmann::json Valid() {
    return nlohmann::json::parse(R"({
      "appKey": "Ab3-_x",
      "interAfterSplashAndroid": "0a1b2c3d4e5f6071", "interAndroid": "1a1b2c3d4e5f6071",
      "rewardAndroid": "2a1b2c3d4e5f6071", "bannerAndroid": "pub-0000000000000000/0000000000",
      "interAfterSplashIOS": "3a1b2c3d4e5f6071", "interIOS": "4a1b2c3d4e5f6071",
      "rewardIOS": "5a1b2c3d4e5f6071", "bannerIOS": "pub-0000000000000000/0000000001",
      "deviceAdsID": ["device-1"],
      "showInterFromLevel": 3, "showInterEachLevel": 2, "showBannerFromLevel": 4,
      "bannerTest": "pub-0000000000000000/0000000002",
      "controller": {"secondsBeforeShowNextInter": 40, "delayBeforeSendRewardInfoInSeconds": 0.5,
                     "delayBeforeLoadInterstitial": 0.75},
      "placements": {"startShowAdsFromLevel": 3, "interstitialTimeOut": 20},
      "simulatedNetwork": {"latencySeconds": 0.25, "fillRate": 0.5,
                           "interstitialClosableAfter": 2, "rewardedCountdown": 4}})");
}

TEST(AdsSettingsAsset, AValidFileGivesEveryValue) {
    auto load = ParseAdsSettings(Valid().dump(), "ads_settings.json");
    ASSERT_TRUE(load.Ok()) << (load.errors.empty() ? "" : load.errors.front());
    const Brightkit::Ads::AdsSettingsAsset& asset = *load.asset;
    EXPECT_EQ(asset.settings.AppKey(), "Ab3-_x");
    EXPECT_EQ(asset.settings.InterAfterSplashID(), "0a1b2c3d4e5f6071");
    EXPECT_EQ(asset.settings.InterID(), "1a1b2c3d4e5f6071");
    EXPECT_EQ(asset.settings.RewardID(), "2a1b2c3d4e5f6071");
    EXPECT_EQ(asset.settings.BannerID(), "pub-0000000000000000/0000000000");
    EXPECT_EQ(asset.settings.DeviceAdsID(), std::vector<std::string>{"device-1"});
    // The argument counts levels from zero: 2 means level 3, which reaches showInterFromLevel but
    // is not a multiple of 2, while 3 means level 4 and meets both. The banner starts at level 4,
    // so there too 2 is refused and 3 accepted.
    EXPECT_FALSE(asset.settings.CanShowInter(2)) << "level 3 is no multiple of 2";
    EXPECT_TRUE(asset.settings.CanShowInter(3));
    EXPECT_FALSE(asset.settings.CanShowBanner(2));
    EXPECT_TRUE(asset.settings.CanShowBanner(3));
    EXPECT_EQ(asset.controller.secondsBeforeShowNextInter, 40);
    // Exact comparison works here because 0.5, 0.75 and 0.25 have exact binary forms; a value such
    // as 0.1 would need a tolerance.
    EXPECT_EQ(asset.controller.delayBeforeSendRewardInfoInSeconds, 0.5f);
    EXPECT_EQ(asset.controller.delayBeforeLoadInterstitial, 0.75f);
    EXPECT_EQ(asset.placements.startShowAdsFromLevel, 3);
    EXPECT_EQ(asset.placements.interstitialTimeOut, 20);
    EXPECT_EQ(asset.network.latencySeconds, 0.25);
    EXPECT_EQ(asset.network.fillRate, 0.5);
    EXPECT_EQ(asset.network.interstitialClosableAfter, 2);
    EXPECT_EQ(asset.network.rewardedCountdown, 4);
    EXPECT_EQ(asset.Summary().find("Ab3"), std::string::npos) << "the key is never shown";
}

TEST(AdsSettingsAsset, AnEmptyKeyIsAllowed) {
    nlohmann::json file = Valid();
    file["appKey"] = "";
    EXPECT_TRUE(ParseAdsSettings(file.dump(), "ads_settings.json").Ok());
}

TEST(AdsSettingsAsset, EachProblemIsNamedByFileAndPath) {
    struct Case {
        const char* pointer;
        nlohmann::json value;
        const char* expected;  // the path named, after the file's name and place
    };
    const Case cases[] = {
        {"/appKey", 42, "/appKey: "},
        {"/interAndroid", "", "/interAndroid: "},
        {"/rewardAndroid", "has space", "/rewardAndroid: "},
        {"/showInterEachLevel", 0, "/showInterEachLevel: "},
        {"/placements/interstitialTimeOut", -1, "/placements/interstitialTimeOut: "},
        {"/simulatedNetwork/fillRate", 1.5, "/simulatedNetwork/fillRate: "},
        {"/simulatedNetwork/rewardedCountdown", 0, "/simulatedNetwork/rewardedCountdown: "},
        {"/controller/typo", 1, "/controller/typo: "},
        {"/deviceAdsID/0", 7, "/deviceAdsID/0: "},
    };
    for (const Case& c : cases) {
        nlohmann::json file = Valid();
        // Assigning through a pointer replaces a value that exists and creates one that does not,
        // which is how "/controller/typo" becomes an unknown field.
        file[nlohmann::json::json_pointer(c.pointer)] = c.value;
        auto load = ParseAdsSettings(file.dump(), "ads_settings.json");
        EXPECT_FALSE(load.Ok()) << c.pointer;
        // A failure here ends the whole test, leaving the later cases unrun, but it keeps
        // errors[0] from being read out of an empty list.
        ASSERT_EQ(load.errors.size(), 1u) << c.pointer;
        // The file is one line: its place is line 1 and a column.
        EXPECT_TRUE(load.errors[0].starts_with("ads_settings.json:1:")) << load.errors[0];
        // With ": " on both sides the path must match in full, so an error that names only the
        // parent object or a deeper field does not pass.
        EXPECT_NE(load.errors[0].find(std::string(": ") + c.expected), std::string::npos)
            << load.errors[0];
    }
    // Assignment cannot express an absent field, so this case is made apart from the table by
    // erasing one.
    auto missing = Valid();
    missing["simulatedNetwork"].erase("latencySeconds");
    auto load = ParseAdsSettings(missing.dump(), "ads_settings.json");
    ASSERT_EQ(load.errors.size(), 1u);
    EXPECT_NE(load.errors[0].find("/simulatedNetwork/latencySeconds"), std::string::npos);
}

// The space and the exclamation mark make the key invalid. The message may say so but must not
// quote the key.
TEST(AdsSettingsAsset, ABadKeyIsReportedWithoutItsValue) {
    nlohmann::json file = Valid();
    file["appKey"] = "secret value!";
    auto load = ParseAdsSettings(file.dump(), "ads_settings.json");
    ASSERT_EQ(load.errors.size(), 1u);
    EXPECT_EQ(load.errors[0].find("secret"), std::string::npos) << load.errors[0];
}

TEST(AdsSettingsAsset, MalformedJsonNamesItsLine) {
    // The stray word stands on the third line of this text, and rfind with position 0 tests
    // whether the message starts with that place.
    auto load = ParseAdsSettings("{\n  \"appKey\": \"\",\n  oops\n}", "ads_settings.json");
    ASSERT_FALSE(load.errors.empty());
    EXPECT_EQ(load.errors[0].rfind("ads_settings.json:3:", 0), 0u) << load.errors[0];
}

TEST(AdsSettingsAsset, TheShippedFileLoads) {
    auto load = Brightkit::Ads::LoadAdsSettings(std::filesystem::path(SHADEHOLD_ASSETS_DIR) /
                                                Brightkit::Ads::AdsSettingsAsset::File);
    EXPECT_TRUE(load.Ok()) << (load.errors.empty() ? "" : load.errors.front());
}

}  // namespace
