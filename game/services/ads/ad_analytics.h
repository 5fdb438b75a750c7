#pragma once
// The ad events of the analytics dashboards, shared by the ads and banner controllers.

#include <string_view>

namespace Engine {
struct AdInfo;
}

namespace Brightkit::Ads {

inline constexpr std::string_view AdImpressionEvent = "ad_impression";
inline constexpr std::string_view AdPlatform = "AppLovin";
inline constexpr std::string_view AdCurrency = "USD";

// ad_impression: ad_platform, ad_source, ad_unit_name, ad_format, value (a number), currency.
void SendAdImpression(const Engine::AdInfo& info);
// `eventName` with its one parameter result = "true" or "false" (text).
void SendAdResult(std::string_view eventName, bool result);

}  // namespace Brightkit::Ads
