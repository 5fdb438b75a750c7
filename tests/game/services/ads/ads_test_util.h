/*
 * Gives the ads tests one object that wires settings, network, clock and controllers together and
 * records what the controller raises. The constructor selects the simulated network first, then
 * creates the banner controller and the ads controller that points to it. Tests then call the
 * controllers, move time with Run or AdvanceWallClock, and read the network, the recorded events
 * or the two outcome members.
 */
#pragma once
// An ads controller with its banner controller on a simulated network whose latency and fill
// rate each test sets, a saved game in memory, a wall clock the test moves, and the analytics
// events recorded.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/ads/simulated_ad_network.h"
#include "engine/analytics/analytics.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/storage/preferences.h"
#include "game/services/ads/ads_settings.h"
#include "game/services/ads/adv_controller.h"
#include "game/services/ads/banner_controller.h"

namespace AdsTest {

inline const Brightkit::Ads::AdsSettingsDef Units{.appKey = "test-key",
                                                  .interAfterSplashAndroid = "splash-unit",
                                                  .interAndroid = "inter-unit",
                                                  .rewardAndroid = "reward-unit",
                                                  .bannerAndroid = "banner-unit"};

// Levels are given counted from one. With 1, 1, 1, the fixture's default, the level rules hold
// nothing back.
inline Brightkit::Ads::AdsSettingsDef WithRules(int interFrom, int interEach, int bannerFrom) {
    Brightkit::Ads::AdsSettingsDef def = Units;
    def.showInterFromLevel = interFrom;
    def.showInterEachLevel = interEach;
    def.showBannerFromLevel = bannerFrom;
    return def;
}

class Ads {
public:
    // The parameter hides the member of the same name, so the body writes this->settings to reach
    // the member. The controllers receive its address, and the callbacks capture this, so an Ads
    // object must stay where it was built.
    explicit Ads(Engine::SimulatedAdNetworkSettings network,
                 Brightkit::Ads::AdsSettingsDef settings = WithRules(1, 1, 1))
        : settings(std::move(settings)) {
        runtime.GetService<Engine::AdsService>().UseSimulation(network);
        runtime.SetWallClock([this] { return now; });
        Engine::GameObject& object = Engine::GameObject::Create("Ads");
        banner = &object.AddComponent<Brightkit::BannerController>(
            Brightkit::BannerControllerDef{.adsSettings = &this->settings});
        controller = &object.AddComponent<Brightkit::AdvController>(Brightkit::AdvControllerDef{
            .adsSettings = &this->settings, .bannerController = banner});
        // Keeps outcomes in the order they arrive. A failed rewarded load also answers false, so
        // entries do not stand only for ads that were shown.
        controller->OnGetReward.Add([this](bool earned) { rewards.push_back(earned); });
        controller->OnInterestialClosed.Add([this] { ++interstitialsClosed; });
    }

    Engine::SimulatedAdNetwork& Network() {
        return *runtime.GetService<Engine::AdsService>().Simulated();
    }
    const std::vector<Engine::AnalyticsEvent>& Events() {
        return runtime.GetService<Engine::AnalyticsService>().Recording()->Events();
    }
    int CountEvents(const std::string& name) {
        int count = 0;
        for (const Engine::AnalyticsEvent& event : Events()) count += event.name == name ? 1 : 0;
        return count;
    }
    void AdvanceWallClock(double seconds) {
        now += std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::duration<double>(seconds));
    }
    // Runs `seconds` of game time; the wall clock follows.
    void Run(float seconds) {
        // Moves the wall clock by the time the run really took on the engine's clock, not by the
        // requested length. This happens after the run, so code called during it still sees the
        // old wall time.
        const double start = Engine::Time::RealTime();
        runtime.RunFor(seconds);
        AdvanceWallClock(Engine::Time::RealTime() - start);
    }

    Engine::PreferencesScope savedGame;
    Engine::Runtime runtime;
    Brightkit::Ads::AdsSettings settings;
    // A fixed start, 438000 hours after the clock's epoch, keeps results independent of the day
    // the tests run.
    std::chrono::system_clock::time_point now{std::chrono::hours(24 * 365 * 50)};
    Brightkit::BannerController* banner = nullptr;
    Brightkit::AdvController* controller = nullptr;
    std::vector<bool> rewards;
    int interstitialsClosed = 0;
};

}  // namespace AdsTest
