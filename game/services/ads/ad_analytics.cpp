/*
 * Builds the parameters of the ad events and logs them through the analytics service of the
 * current runtime.
 */
#include "game/services/ads/ad_analytics.h"

#include <string>

#include "engine/ads/ad_network.h"
#include "engine/analytics/analytics.h"
#include "engine/core/runtime.h"

namespace Brightkit::Ads {

namespace {
// Looked up on each call, not kept, so an event goes to whichever runtime is current then.
Engine::AnalyticsService& Analytics() {
    return Engine::Runtime::Current().GetService<Engine::AnalyticsService>();
}
}  // namespace

void SendAdImpression(const Engine::AdInfo& info) {
    // The revenue is sent unconverted beside a fixed currency, so it must already be in
    // AdCurrency.
    Analytics().LogEvent(AdImpressionEvent, {{"ad_platform", std::string(AdPlatform)},
                                             {"ad_source", info.networkName},
                                             {"ad_unit_name", info.adUnitIdentifier},
                                             {"ad_format", info.format},
                                             {"value", info.revenue},
                                             {"currency", std::string(AdCurrency)}});
}

void SendAdResult(std::string_view eventName, bool result) {
    Analytics().LogEvent(eventName, {{"result", std::string(result ? "true" : "false")}});
}

}  // namespace Brightkit::Ads
