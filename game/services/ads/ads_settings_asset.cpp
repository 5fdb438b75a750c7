/*
 * Turns the JSON text of the ad settings into an AdsSettingsAsset, or into a list of errors and no
 * asset. LoadAdsSettings passes a file to ParseAdsSettings, which does the work: the SDK key is
 * checked first and cut out, then a JsonObjectReader walks the rest member by member. One
 * AssetErrors list is shared by the helpers and readers, and a bad value does not stop the walk,
 * so a single run can report several problems. Only an empty list at the end lets the asset out.
 */
#include "game/services/ads/ads_settings_asset.h"

#include <algorithm>
#include <cctype>

#include "game/game_data/json_asset_reader.h"

namespace Brightkit::Ads {

namespace {

using Shadehold::GameData::AssetErrors;
using Shadehold::GameData::JsonObjectReader;
using Shadehold::GameData::NonNegative;
using Shadehold::GameData::NumberRule;
using Shadehold::GameData::Positive;
using Shadehold::GameData::Probability;

// Inclusive limit for both the SDK key and the ad unit identifiers: 256 characters pass, 257 are
// refused.
constexpr size_t MaxIdentifierLength = 256;

// The cast matters: std::isalnum is undefined for negative values, which a plain char holds for
// non-ASCII bytes on many platforms.
bool IsKeyCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
}

// isgraph already excludes spaces and control characters; quotes and backslashes are refused on
// top of that.
bool IsIdentifierCharacter(char c) {
    return std::isgraph(static_cast<unsigned char>(c)) && c != '"' && c != '\\';
}

// An ad unit identifier: printable, no spaces, not too long.
std::string Identifier(JsonObjectReader& reader, std::string_view key) {
    std::string id = reader.String(key);
    // An empty identifier passes, because all_of is true for an empty range.
    if (id.size() > MaxIdentifierLength ||
        !std::all_of(id.begin(), id.end(), IsIdentifierCharacter)) {
        reader.Errors().Add(reader.PathOf(key),
                            "an ad unit identifier is up to 256 printable characters, no spaces");
    }
    // Returned even after an error was added; ParseAdsSettings drops the whole result in that
    // case.
    return id;
}

// The key may be empty (a local build); its value never appears in a message.
std::string AppKey(const nlohmann::json& root, AssetErrors& errors) {
    // Reads the raw JSON instead of going through JsonObjectReader, so that the messages here are
    // fixed texts which cannot quote the value. A root that is not an object gives an empty key
    // and adds no error at this point.
    auto found = root.is_object() ? root.find("appKey") : root.end();
    if (!root.is_object()) return {};
    if (found == root.end()) {
        errors.Add("/appKey", "missing");
        return {};
    }
    if (!found->is_string()) {
        errors.Add("/appKey", "expected a string");
        return {};
    }
    const std::string& key = found->get_ref<const std::string&>();
    if (key.size() > MaxIdentifierLength || !std::all_of(key.begin(), key.end(), IsKeyCharacter)) {
        errors.Add("/appKey", "the key may hold only letters, digits, '-' and '_' (up to 256)");
        return {};
    }
    return key;
}

// Collects the string entries and reports each other entry by its index: ["a", 5, "b"] gives two
// ids and one error at index 1.
std::vector<std::string> DeviceIds(JsonObjectReader& root, AssetErrors& errors) {
    std::vector<std::string> ids;
    const nlohmann::json* list = root.Array("deviceAdsID");
    if (!list) return ids;
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& value = (*list)[i];
        if (!value.is_string()) {
            errors.Add(Shadehold::GameData::JsonPathAppend(root.PathOf("deviceAdsID"), i),
                       "expected a string, got " + Shadehold::GameData::DescribeJsonValue(value));
            continue;
        }
        ids.push_back(value.get<std::string>());
    }
    return ids;
}

}  // namespace

// Adding 0.5 before the cut to int rounds the percentage: a fill rate of 0.125 gives 12.5 + 0.5 =
// 13, shown as 13%.
std::string AdsSettingsAsset::Summary() const {
    return "ad units set, interstitials from level " +
           std::to_string(placements.startShowAdsFromLevel) + " passed, fill rate " +
           std::to_string(int(network.fillRate * 100 + 0.5)) + "%" +
           (settings.AppKey().empty() ? ", no SDK key" : ", SDK key set");
}

Shadehold::GameData::AssetLoad<AdsSettingsAsset> ParseAdsSettings(std::string_view text,
                                                                  std::string fileName) {
    AssetErrors errors(std::move(fileName));
    auto document = Shadehold::GameData::ParseJsonAsset(text, errors);
    // Without a document there is nothing to walk, so this is the one early exit.
    if (!document) return Shadehold::GameData::FailedLoad<AdsSettingsAsset>(errors);
    AdsSettingsDef def;
    def.appKey = AppKey(*document, errors);
    nlohmann::json rest = *document;
    // Works on a copy without the key, so the reader neither quotes it nor meets it as an unknown
    // member. The check is needed because nlohmann's erase by name throws on a value that is not
    // an object.
    if (rest.is_object()) rest.erase("appKey");
    JsonObjectReader root(rest, "", errors);
    def.interAfterSplashAndroid = Identifier(root, "interAfterSplashAndroid");
    def.interAndroid = Identifier(root, "interAndroid");
    def.rewardAndroid = Identifier(root, "rewardAndroid");
    def.bannerAndroid = Identifier(root, "bannerAndroid");
    def.interAfterSplashIOS = Identifier(root, "interAfterSplashIOS");
    def.interIOS = Identifier(root, "interIOS");
    def.rewardIOS = Identifier(root, "rewardIOS");
    def.bannerIOS = Identifier(root, "bannerIOS");
    def.deviceAdsID = DeviceIds(root, errors);
    def.showInterFromLevel = root.Int("showInterFromLevel", NonNegative);
    // Zero is refused here, unlike in the two "from level" fields around it.
    def.showInterEachLevel = root.Int("showInterEachLevel", NumberRule{.min = 1});
    def.showBannerFromLevel = root.Int("showBannerFromLevel", NonNegative);
    def.bannerTest = Identifier(root, "bannerTest");

    auto asset = std::make_unique<AdsSettingsAsset>();
    JsonObjectReader controller = root.Object("controller");
    asset->controller.secondsBeforeShowNextInter =
        controller.Int("secondsBeforeShowNextInter", NonNegative);
    asset->controller.delayBeforeSendRewardInfoInSeconds =
        controller.Float("delayBeforeSendRewardInfoInSeconds", NonNegative);
    asset->controller.delayBeforeLoadInterstitial =
        controller.Float("delayBeforeLoadInterstitial", NonNegative);
    // The call takes no list of names, so a new member has to be read above it to count as known.
    // The same holds for the other sections and for the root below.
    controller.RejectUnknownMembers();

    JsonObjectReader placements = root.Object("placements");
    asset->placements.startShowAdsFromLevel = placements.Int("startShowAdsFromLevel", NonNegative);
    asset->placements.interstitialTimeOut = placements.Float("interstitialTimeOut", NonNegative);
    placements.RejectUnknownMembers();

    JsonObjectReader network = root.Object("simulatedNetwork");
    asset->network.latencySeconds = network.Float("latencySeconds", NonNegative);
    asset->network.fillRate = network.Float("fillRate", Probability);
    asset->network.interstitialClosableAfter =
        network.Float("interstitialClosableAfter", NonNegative);
    // Positive, so a countdown of 0 is an error, while the other times of this section may be 0.
    asset->network.rewardedCountdown = network.Float("rewardedCountdown", Positive);
    network.RejectUnknownMembers();
    root.RejectUnknownMembers();

    // The gate for all checks above: one error is enough to discard the half-filled asset and def.
    if (!errors.Empty()) return Shadehold::GameData::FailedLoad<AdsSettingsAsset>(errors);
    asset->settings = AdsSettings(std::move(def));
    return {std::move(asset), {}};
}

Shadehold::GameData::AssetLoad<AdsSettingsAsset> LoadAdsSettings(
    const std::filesystem::path& file) {
    return Shadehold::GameData::LoadAssetFile<AdsSettingsAsset>(file, ParseAdsSettings);
}

}  // namespace Brightkit::Ads
