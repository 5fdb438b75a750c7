/*
 * Holds the current ad network, with a simulated one standing in when none is given. Networks
 * enter through SetNetwork, which ties them to the service's event object and, for a simulated
 * one, applies the overrides stored so far. OverrideSimulation updates those overrides and the
 * running simulation together.
 */
#include "engine/ads/ad_network.h"

#include <cmath>

#include "engine/ads/simulated_ad_network.h"
#include "engine/core/runtime.h"

namespace Engine {

namespace {
// Its own stream, so the network's draws leave the game's draws as they are.
constexpr uint64_t SimulationSeedSalt = 0x6164'735f'6e65'7477;  // "ads_netw"

void Apply(const AdNetworkOverride& override, SimulatedAdNetwork& network) {
    if (override.fillRate) network.SetFillRate(*override.fillRate);
    if (override.latencySeconds) network.SetLatency(*override.latencySeconds);
}
}  // namespace

std::string_view AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "INTER";
        case AdFormat::Rewarded:
            return "REWARDED";
        case AdFormat::Banner:
            return "BANNER";
    }
    // Reached for a value outside the listed formats.
    return "UNKNOWN";
}

AdsService::AdsService(Runtime& runtime) : _runtime(runtime) {
    SetNetwork(nullptr);
}

void AdsService::UseSimulation(const SimulatedAdNetworkSettings& settings) {
    SetNetwork(std::make_unique<SimulatedAdNetwork>(settings,
                                                    _runtime.Settings().seed ^ SimulationSeedSalt));
}

AdsService::~AdsService() = default;

void AdsService::SetNetwork(std::unique_ptr<AdNetwork> network) {
    if (!network) {
        // Comes back into this method with a real object, so the recursion ends after one step.
        UseSimulation({});
        return;
    }
    network->_events = &_events;
    _network = std::move(network);
    if (SimulatedAdNetwork* simulated = Simulated()) Apply(_override, *simulated);
}

SimulatedAdNetwork* AdsService::Simulated() const {
    return dynamic_cast<SimulatedAdNetwork*>(_network.get());
}

std::string AdsService::OverrideSimulation(AdNetworkOverride override) {
    // Both fields are checked before either is stored, so a rate of 1.5 with a latency of 2
    // changes nothing. The negated form also rejects NaN, which fails both comparisons.
    if (override.fillRate && !(*override.fillRate >= 0 && *override.fillRate <= 1)) {
        return "the ad fill rate must be between 0 and 1";
    }
    if (override.latencySeconds &&
        !(*override.latencySeconds >= 0 && std::isfinite(*override.latencySeconds))) {
        return "the ad latency must be a number of seconds, 0 or more";
    }
    // Fields merge over calls: a rate set first stays when a later call gives just a latency. An
    // empty result means success.
    if (override.fillRate) _override.fillRate = override.fillRate;
    if (override.latencySeconds) _override.latencySeconds = override.latencySeconds;
    if (SimulatedAdNetwork* simulated = Simulated()) Apply(_override, *simulated);
    return {};
}

}  // namespace Engine
