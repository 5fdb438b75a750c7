/*
 * Drives the simulated ad network through a real runtime and checks when, where and how often its
 * notifications arrive. The Network helper installs the settings, listens to the events and logs
 * each one with its time, while Call marks the span in which nothing may be raised. A test makes
 * its network calls, then steps the runtime, because answers come only with a later step. State
 * such as readiness, the ad on display or the banner on screen changes within the call and can be
 * asked for at once. The last test covers settings overrides on the service.
 */
#include "engine/ads/simulated_ad_network.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace {

using Engine::AdsService;
using Engine::SimulatedAdNetwork;
using Engine::SimulatedAdNetworkSettings;

// A run with a simulated network of the given settings and a log of its notifications, each
// with the real time it came at and whether it came on this thread outside any network call.
class Network {
public:
    // The service is fetched from the runtime, so the runtime must be declared and built first.
    // The listeners capture this object's address, so it has to stay where it was built.
    explicit Network(SimulatedAdNetworkSettings settings, uint64_t seed = 1)
        : runtime({.seed = seed}), service(runtime.GetService<AdsService>()) {
        service.UseSimulation(settings);
        Engine::AdEvents& events = service.Events();
        Listen(events.interstitial, "inter");
        Listen(events.rewarded, "reward");
        // Only rewarded ads have this event, so it is added here and not in Listen, which covers
        // what both full-screen formats share.
        events.rewarded.rewardReceived.Add(
            [this](const std::string&, const Engine::AdReward&, const Engine::AdInfo&) {
                Note("reward.received");
            });
        events.banner.loaded.Add(
            [this](const std::string&, const Engine::AdInfo&) { Note("banner.loaded"); });
        events.banner.loadFailed.Add(
            [this](const std::string&, const Engine::AdError&) { Note("banner.loadFailed"); });
        events.banner.revenuePaid.Add([this](const std::string&, const Engine::AdInfo& info) {
            Note("banner.revenue");
            // Keeps the payment details, so that a test can check the format, ad unit and amount
            // and not just that something was paid.
            revenues.push_back(info);
        });
        events.sdkInitialized.Add([this] { Note("initialized"); });
    }

    SimulatedAdNetwork& Net() { return *service.Simulated(); }
    // Runs a network call; a notification raised inside it is a fault.
    template <class F>
    void Call(F call) {
        // Note reads this flag, so a notification raised before the call returns is caught however
        // short the latency is.
        inCall = true;
        call(Net());
        inCall = false;
    }
    // Counts exact names only: "reward.loaded" does not include "reward.loadFailed".
    int Count(const std::string& name) const {
        int count = 0;
        for (const std::string& note : notes) count += note == name ? 1 : 0;
        return count;
    }

    Engine::Runtime runtime;
    AdsService& service;
    std::vector<std::string> notes;
    // Runs in step with the notes: times[i] is the moment at which notes[i] was raised.
    std::vector<double> times;
    std::vector<Engine::AdInfo> revenues;
    bool inCall = false;
    // Once set, this flag and the next stay set, so one check at the end of a test covers all its
    // notifications.
    bool raisedInsideACall = false;
    bool raisedOffTheMainThread = false;

private:
    // Every listener ends up here, which keeps the two lists equally long and checks each
    // notification for its thread and for an open call.
    void Note(const std::string& name) {
        notes.push_back(name);
        times.push_back(Engine::Time::RealTime());
        raisedInsideACall = raisedInsideACall || inCall;
        raisedOffTheMainThread = raisedOffTheMainThread || std::this_thread::get_id() != _thread;
    }
    // The kind is captured by value, because the string made from the literal in the constructor
    // is gone by the time an event is raised.
    void Listen(Engine::FullScreenAdEvents& events, const std::string& kind) {
        events.loaded.Add(
            [this, kind](const std::string&, const Engine::AdInfo&) { Note(kind + ".loaded"); });
        events.loadFailed.Add([this, kind](const std::string&, const Engine::AdError&) {
            Note(kind + ".loadFailed");
        });
        events.displayed.Add(
            [this, kind](const std::string&, const Engine::AdInfo&) { Note(kind + ".displayed"); });
        events.hidden.Add(
            [this, kind](const std::string&, const Engine::AdInfo&) { Note(kind + ".hidden"); });
        events.displayFailed.Add(
            [this, kind](const std::string&, const Engine::AdError&, const Engine::AdInfo&) {
                Note(kind + ".displayFailed");
            });
        events.revenuePaid.Add([this, kind](const std::string&, const Engine::AdInfo& info) {
            Note(kind + ".revenue");
            revenues.push_back(info);
        });
    }
    // The thread that builds the helper is also the one that steps the runtime, so it serves as
    // the main thread.
    std::thread::id _thread = std::this_thread::get_id();
};

TEST(SimulatedAdNetwork, ALoadIsAnsweredOnceAfterItsLatencyOnTheMainThread) {
    Network ads({.latencySeconds = 0.5, .fillRate = 1});
    ads.Call([](SimulatedAdNetwork& net) { net.LoadInterstitial("inter-unit"); });
    // 0.45 seconds stay short of the 0.5 second latency; the next 0.2 bring the total to 0.65 and
    // pass it.
    ads.runtime.RunFor(0.45f);
    EXPECT_TRUE(ads.notes.empty());
    EXPECT_FALSE(ads.Net().IsInterstitialReady("inter-unit"));
    ads.runtime.RunFor(0.2f);
    ASSERT_EQ(ads.notes, std::vector<std::string>{"inter.loaded"});
    // Answers are given out at a frame, so they may come up to one frame of 1/60 second off the
    // latency. The tiny extra allows for rounding.
    EXPECT_NEAR(ads.times[0], 0.5, 1.0 / 60 + 1e-6);
    EXPECT_TRUE(ads.Net().IsInterstitialReady("inter-unit"));
    EXPECT_FALSE(ads.Net().IsRewardedReady("inter-unit")) << "ready for its own format only";
    // Two more seconds show that the answer is not repeated.
    ads.runtime.RunFor(2);
    EXPECT_EQ(ads.Count("inter.loaded"), 1);
    EXPECT_FALSE(ads.raisedInsideACall);
    EXPECT_FALSE(ads.raisedOffTheMainThread);
}

TEST(SimulatedAdNetwork, EvenWithoutLatencyNothingIsRaisedInsideTheCall) {
    Network ads({.latencySeconds = 0, .fillRate = 1});
    ads.Call([](SimulatedAdNetwork& net) {
        net.SetSdkKey("key");
        net.Initialize();
        net.LoadRewarded("reward-unit");
        // Nothing was loaded for this unit, so the show is refused, and the refusal too has to
        // wait for the next step.
        net.ShowInterstitial("nothing-loaded");
    });
    EXPECT_TRUE(ads.notes.empty());
    ads.runtime.Step();
    // With equal latency the answers keep the order of the calls. Setting the key raises nothing
    // itself.
    EXPECT_EQ(ads.notes,
              (std::vector<std::string>{"initialized", "reward.loaded", "inter.displayFailed"}));
    EXPECT_FALSE(ads.raisedInsideACall);
}

TEST(SimulatedAdNetwork, TheFillRateDecidesHowManyLoadsSucceed) {
    struct Case {
        double fillRate;
        int minLoaded, maxLoaded;
    };
    // Rates 0 and 1 must be exact over the 200 loads. At 0.5 about 100 are expected with a
    // standard deviation near 7, so 75 to 125 is wide, and the fixed seed gives the same count on
    // every run.
    for (const Case& c : {Case{0, 0, 0}, Case{1, 200, 200}, Case{0.5, 75, 125}}) {
        Network ads({.latencySeconds = 0, .fillRate = c.fillRate});
        for (int i = 0; i < 200; ++i) {
            ads.Call([](SimulatedAdNetwork& net) { net.LoadRewarded("reward-unit"); });
            // Each load is answered before the next one is asked for, so two loads of the same
            // unit never overlap.
            ads.runtime.Step();
        }
        EXPECT_GE(ads.Count("reward.loaded"), c.minLoaded) << c.fillRate;
        EXPECT_LE(ads.Count("reward.loaded"), c.maxLoaded) << c.fillRate;
        // Every load gets exactly one answer, either loaded or failed.
        EXPECT_EQ(ads.Count("reward.loaded") + ads.Count("reward.loadFailed"), 200) << c.fillRate;
    }
}

// Gives the log of 64 loads that are each filled with a chance of one half, to compare one seed
// with another.
std::vector<std::string> Outcomes(uint64_t seed) {
    Network ads({.latencySeconds = 0.1, .fillRate = 0.5}, seed);
    for (int i = 0; i < 64; ++i) {
        ads.Call([](SimulatedAdNetwork& net) { net.LoadInterstitial("inter-unit"); });
        // Longer than the latency of 0.1 seconds, so each load is answered before the next begins.
        ads.runtime.RunFor(0.2f);
    }
    return ads.notes;
}

TEST(SimulatedAdNetwork, TheSameSeedReplaysTheSameFills) {
    EXPECT_EQ(Outcomes(7), Outcomes(7));
    // Two independent sequences of 64 even draws would agree only once in 2^64, so equal logs
    // would mean that the seed is ignored.
    EXPECT_NE(Outcomes(7), Outcomes(8));
}

TEST(SimulatedAdNetwork, TheNetworkDrawsLeaveTheGamesRandomSequenceAlone) {
    Engine::Runtime plain({.seed = 3});
    // The first value of a run with seed 3 in which no ad is loaded.
    const float expected = plain.GetRandom().Value();
    // Same seed, but at a fill rate of 0.5 the load below needs a draw. If it came from the game's
    // own sequence, the value compared at the end would be a later one.
    Network ads({.latencySeconds = 0, .fillRate = 0.5}, 3);
    ads.Call([](SimulatedAdNetwork& net) { net.LoadInterstitial("inter-unit"); });
    ads.runtime.Step();
    EXPECT_EQ(ads.runtime.GetRandom().Value(), expected);
}

TEST(SimulatedAdNetwork, AnInterstitialClosesOnlyAfterItsDelayAndIsUsedUp) {
    Network ads({.latencySeconds = 0, .fillRate = 1, .interstitialClosableAfter = 3});
    ads.Call([](SimulatedAdNetwork& net) { net.LoadInterstitial("inter-unit"); });
    ads.runtime.Step();
    ads.Call([](SimulatedAdNetwork& net) { net.ShowInterstitial("inter-unit"); });
    ASSERT_TRUE(ads.Net().Display().has_value());
    // Showing uses the ad up at once, without waiting for the step that raises the notifications.
    EXPECT_FALSE(ads.Net().IsInterstitialReady("inter-unit"));
    ads.runtime.RunFor(1);
    // After one second the ad has been displayed and paid for but not hidden, as it does not close
    // by itself.
    EXPECT_EQ(ads.notes,
              (std::vector<std::string>{"inter.loaded", "inter.displayed", "inter.revenue"}));
    // About 2 of the 3 seconds are left, so closing is refused and the ad stays up.
    EXPECT_GT(ads.Net().SecondsUntilClosable(), 1.5);
    EXPECT_FALSE(ads.Net().CloseDisplay());
    // Brings the total to 3.1 seconds, just past the delay.
    ads.runtime.RunFor(2.1f);
    EXPECT_EQ(ads.Net().SecondsUntilClosable(), 0);
    ads.Call([](SimulatedAdNetwork& net) { EXPECT_TRUE(net.CloseDisplay()); });
    // The display is empty as soon as the close is accepted; the hidden notification follows with
    // the next step.
    EXPECT_FALSE(ads.Net().Display().has_value());
    ads.runtime.Step();
    EXPECT_EQ(ads.Count("inter.hidden"), 1);
    ASSERT_EQ(ads.revenues.size(), 1u);
    EXPECT_EQ(ads.revenues[0].format, "INTER");
    EXPECT_EQ(ads.revenues[0].adUnitIdentifier, "inter-unit");
    EXPECT_GT(ads.revenues[0].revenue, 0);
    // Used up: showing it again fails until the next load.
    ads.Call([](SimulatedAdNetwork& net) { net.ShowInterstitial("inter-unit"); });
    ads.runtime.Step();
    EXPECT_EQ(ads.Count("inter.displayFailed"), 1);
    EXPECT_FALSE(ads.raisedInsideACall);
}

TEST(SimulatedAdNetwork, ARewardedAdGrantsOnlyWhenWatchedToTheEnd) {
    struct Case {
        float watchSeconds;
        int rewards;
    };
    // With a countdown of 5 seconds, watching for 2 earns nothing, while 5.1 is just past the end.
    for (const Case& c : {Case{2, 0}, Case{5.1f, 1}}) {
        Network ads({.latencySeconds = 0, .fillRate = 1, .rewardedCountdown = 5});
        ads.Call([](SimulatedAdNetwork& net) { net.LoadRewarded("reward-unit"); });
        ads.runtime.Step();
        ads.Call([](SimulatedAdNetwork& net) { net.ShowRewarded("reward-unit"); });
        ads.runtime.RunFor(c.watchSeconds);
        // The countdown must stand at zero exactly in the case that earns the reward.
        EXPECT_EQ(ads.Net().SecondsUntilReward() == 0, c.rewards == 1) << c.watchSeconds;
        // A rewarded ad may be closed before its countdown ends; the viewer then only loses the
        // reward.
        ads.Call([](SimulatedAdNetwork& net) { EXPECT_TRUE(net.CloseDisplay()); });
        ads.runtime.RunFor(6);  // a reward still counting for a closed ad never comes
        EXPECT_EQ(ads.Count("reward.received"), c.rewards) << c.watchSeconds;
        EXPECT_EQ(ads.Count("reward.hidden"), 1) << c.watchSeconds;
    }
}

TEST(SimulatedAdNetwork, ASecondFullScreenAdCannotShowOverTheFirst) {
    Network ads({.latencySeconds = 0, .fillRate = 1});
    ads.Call([](SimulatedAdNetwork& net) {
        net.LoadRewarded("reward-unit");
        net.LoadInterstitial("inter-unit");
    });
    ads.runtime.Step();
    // Both shows fall within one call, so the second must be refused by the display state, before
    // any notification of the first has been raised.
    ads.Call([](SimulatedAdNetwork& net) {
        net.ShowRewarded("reward-unit");
        net.ShowInterstitial("inter-unit");
    });
    ads.runtime.Step();
    EXPECT_EQ(ads.Count("reward.displayed"), 1);
    EXPECT_EQ(ads.Count("inter.displayFailed"), 1);
    EXPECT_TRUE(ads.Net().IsInterstitialReady("inter-unit")) << "a refused show keeps its ad";
}

TEST(SimulatedAdNetwork, TheBannerIsOnScreenOnlyLoadedAndShownAndPaysPerShow) {
    Network ads({.latencySeconds = 0.5, .fillRate = 1});
    // There is no separate load call: creating the banner starts its load. Showing it before the
    // answer is allowed and takes effect once the load succeeds.
    ads.Call([](SimulatedAdNetwork& net) {
        net.CreateBanner("banner-unit", Engine::BannerPosition::BottomCenter);
        net.SetBannerBackgroundColor("banner-unit", Engine::Color::White());
        net.SetBannerExtraParameter("banner-unit", "adaptive_banner", "true");
        net.ShowBanner("banner-unit");
    });
    EXPECT_EQ(ads.Net().BannerOnScreen(), nullptr) << "not loaded yet";
    ads.runtime.RunFor(0.6f);
    // Points at the network's own banner and is null while none is on screen, so it is asked for
    // again after each change.
    const Engine::SimulatedBanner* banner = ads.Net().BannerOnScreen();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->position, Engine::BannerPosition::BottomCenter);
    EXPECT_EQ(banner->extraParameters.at("adaptive_banner"), "true");
    // The impression is paid when the banner really appears, after the load, and not at the
    // earlier call to show it.
    EXPECT_EQ(ads.notes, (std::vector<std::string>{"banner.loaded", "banner.revenue"}));
    ads.Call([](SimulatedAdNetwork& net) {
        net.HideBanner("banner-unit");
        net.ShowBanner("banner-unit");
        net.ShowBanner("banner-unit");  // already shown: no second impression
    });
    ads.runtime.Step();
    // One payment from the first appearance and one from showing it again after hiding; the
    // repeated show adds none.
    EXPECT_EQ(ads.Count("banner.revenue"), 2);
    ads.Call([](SimulatedAdNetwork& net) { net.HideBanner("banner-unit"); });
    // Hiding works at once, without a step.
    EXPECT_EQ(ads.Net().BannerOnScreen(), nullptr);
    EXPECT_EQ(ads.revenues.back().format, "BANNER");
}

TEST(AdsService, TheOverrideIsCheckedAndOutlivesANewSimulation) {
    Engine::Runtime runtime;
    auto& service = runtime.GetService<AdsService>();
    // The override answers with a reason when a value is out of range and with an empty text when
    // it is accepted.
    EXPECT_FALSE(service.OverrideSimulation({.fillRate = 1.5}).empty());
    EXPECT_FALSE(service.OverrideSimulation({.latencySeconds = -1}).empty());
    // A refused override changes nothing, so the fill rate is still the default.
    EXPECT_EQ(service.Simulated()->Settings().fillRate, SimulatedAdNetworkSettings{}.fillRate);
    EXPECT_TRUE(service.OverrideSimulation({.fillRate = 0.25}).empty());
    // Overrides add up: this one sets the latency and keeps the fill rate set just before.
    EXPECT_TRUE(service.OverrideSimulation({.latencySeconds = 2}).empty());
    service.UseSimulation({.latencySeconds = 0.1, .fillRate = 1, .rewardedCountdown = 9});
    // The new simulation asks for fill rate 1, latency 0.1 and countdown 9. The two overridden
    // values win, giving 0.25 and 2, while the countdown, never overridden, is taken as given.
    EXPECT_EQ(service.Simulated()->Settings().fillRate, 0.25);
    EXPECT_EQ(service.Simulated()->Settings().latencySeconds, 2);
    EXPECT_EQ(service.Simulated()->Settings().rewardedCountdown, 9);
}

}  // namespace
