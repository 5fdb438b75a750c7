/*
 * Drives the ads controller through the simulated network and checks the on/off switch, rewarded
 * outcomes, interstitial spacing, level rules, load retries, analytics and the single instance. A
 * test usually runs about a second first, so that the loads with half a second of latency finish,
 * then asks for an ad and looks at the network's display and the recorded callbacks. Two clocks
 * matter: load waits and the reward delay pass with engine time, while the interstitial spacing
 * can be moved on alone through the wall clock. Refusals differ too, as some raise the closed
 * event and others stay silent.
 */
#include "game/services/ads/adv_controller.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/storage/preferences.h"
#include "game/services/ads/ads_settings.h"
#include "game/services/ads/load_retry.h"
#include "tests/game/services/ads/ads_test_util.h"

namespace {

using AdsTest::Ads;
using Brightkit::AdvController;
using Engine::AnalyticsParameter;

// Loads answer after half a second, so running one second is enough to have them ready. A rewarded
// ad must be watched for five seconds to earn its reward.
const Engine::SimulatedAdNetworkSettings Quick{
    .latencySeconds = 0.5, .fillRate = 1, .interstitialClosableAfter = 3, .rewardedCountdown = 5};

// The result is sent as the text "true" or "false", and parameters compare by type as well as by
// content.
AnalyticsParameter Result(bool value) {
    return {"result", std::string(value ? "true" : "false")};
}

TEST(AdsSwitch, TheFirstReadStoresOnAndOnlyOneCountsAsOn) {
    Ads ads(Quick);
    Engine::Preferences::DeleteKey(AdvController::AdsSwitchKey);
    EXPECT_TRUE(ads.controller->IsEnableAds());
    // The fallback of -1 tells a stored 1 from a missing key, so this proves that the read above
    // wrote the value.
    EXPECT_EQ(Engine::Preferences::GetInt(AdvController::AdsSwitchKey, -1), 1);
    // Only exactly 1 means on. Testing for non-zero instead would wrongly accept 2 and -1.
    for (int stored : {0, 2, -1}) {
        Engine::Preferences::SetInt(AdvController::AdsSwitchKey, stored);
        EXPECT_FALSE(ads.controller->IsEnableAds()) << stored;
    }
    AdvController::Clear();
    EXPECT_TRUE(ads.controller->IsEnableAds());
}

TEST(AdsSwitch, OffRefusesInterstitialsAndBannersButServesRewardedAds) {
    Ads ads(Quick);
    ads.Run(1);  // everything loaded
    ads.controller->SetIsEnableAds(false);
    EXPECT_EQ(Engine::Preferences::GetInt(AdvController::AdsSwitchKey), 0);
    // Counted relative to an earlier value, so only the event raised by the refused request
    // matters. A game that waits for the closed event before going on would otherwise hang when
    // ads are off.
    const int closedBefore = ads.interstitialsClosed;
    ads.controller->TryToShowInterstitial();
    EXPECT_EQ(ads.interstitialsClosed, closedBefore + 1) << "raised at once";
    EXPECT_FALSE(ads.Network().Display().has_value());
    ads.controller->TryToShowBanner();
    ads.Run(1);
    EXPECT_EQ(ads.Network().BannerOnScreen(), nullptr);
    ads.controller->ShowRewarded();
    ASSERT_TRUE(ads.Network().Display().has_value());
    EXPECT_EQ(ads.Network().Display()->format, Engine::AdFormat::Rewarded);
}

TEST(RewardedAds, WithNothingLoadedTheAnswerIsFalseInsideTheCallAndALoadStarts) {
    Ads ads({.latencySeconds = 0.5, .fillRate = 0});
    // At 0.1 s the half-second latency has not passed, so no load has answered yet. The single
    // false below can therefore come only from the ShowRewarded call, not from a failed load.
    ads.Run(0.1f);
    ads.Network().SetFillRate(1);
    ads.controller->ShowRewarded();
    EXPECT_EQ(ads.rewards, std::vector<bool>{false});
    ads.Run(0.6f);
    EXPECT_TRUE(ads.controller->IsRewardedAdReady()) << "the request loaded one";
}

TEST(RewardedAds, TheOutcomeComesAQuarterSecondAfterTheAdIsClosed) {
    struct Case {
        float watched;
        bool earned;
    };
    // With a countdown of 5 s, closing after 2 s earns nothing and closing after 5.5 s earns the
    // reward. Each case gets its own fixture, so no outcome carries over.
    for (const Case& c : {Case{2, false}, Case{5.5f, true}}) {
        Ads ads(Quick);
        ads.Run(1);
        ASSERT_TRUE(ads.controller->IsRewardedAdReady());
        ads.controller->ShowRewarded();
        ads.Run(c.watched);
        ASSERT_TRUE(ads.Network().CloseDisplay());
        // The quarter-second wait lies between the two checks: nothing at 0.2 s, the outcome by
        // 0.3 s.
        ads.Run(0.2f);
        EXPECT_TRUE(ads.rewards.empty()) << c.watched << ": not before the wait";
        ads.Run(0.1f);
        EXPECT_EQ(ads.rewards, std::vector<bool>{c.earned}) << c.watched;
        // Long enough for a late second outcome to appear and for the next ad to load.
        ads.Run(10);
        EXPECT_EQ(ads.rewards.size(), 1u) << c.watched << ": one outcome per ad";
        EXPECT_TRUE(ads.controller->IsRewardedAdReady()) << "reloaded after the outcome";
    }
}

TEST(RewardedAds, ARewardAfterTheHideButWithinTheWaitStillCounts) {
    Ads ads(Quick);
    ads.Run(1);
    ads.controller->ShowRewarded();
    ads.Run(0.1f);
    Engine::AdInfo info{"reward-unit", "REWARDED", "Simulated Network", 0.01};
    // The handlers are called directly to force the order hide, then reward. The ad has been up
    // for far less than its 5 s countdown, so the network has granted no reward of its own. The
    // reward comes 0.1 s after the hide, inside the quarter-second wait, and must still turn the
    // outcome into true.
    ads.controller->RewardVideoAdClosedEvent("reward-unit", info);
    ads.Run(0.1f);
    ads.controller->RewardedVideoAdRewardedEvent("reward-unit", {"reward", 1}, info);
    ads.Run(0.3f);
    EXPECT_EQ(ads.rewards, std::vector<bool>{true});
    // A second close without a reward has to give false. A flag left over from the first ad would
    // give a reward for nothing.
    ads.controller->RewardVideoAdClosedEvent("reward-unit", info);
    ads.Run(0.3f);
    EXPECT_EQ(ads.rewards, (std::vector<bool>{true, false})) << "the flag was reset";
}

TEST(Interstitials, ASecondRequestWithinTheSpacingIsIgnoredSilently) {
    Ads ads({.latencySeconds = 0.5, .fillRate = 1, .interstitialClosableAfter = 0});
    ads.Run(1);
    ads.controller->TryToShowInterstitial();
    ASSERT_TRUE(ads.Network().Display().has_value());
    ads.Run(0.1f);
    ASSERT_TRUE(ads.Network().CloseDisplay());
    ads.Run(1);  // displayed and hidden: two closes; the reload is done
    // Makes sure an ad is loaded, so that the refusal below can come only from the spacing.
    ASSERT_TRUE(ads.Network().IsInterstitialReady("inter-unit"));
    const int closed = ads.interstitialsClosed;
    // The second request comes about 31 s after the first and is refused; the third, some 15 s
    // later, is accepted. The spacing must lie between those two times.
    ads.AdvanceWallClock(30);
    ads.controller->TryToShowInterstitial();
    ads.Run(0.1f);
    EXPECT_FALSE(ads.Network().Display().has_value());
    // Unlike a refusal by the switch or the level rule, this one leaves the closed count alone, so
    // callers must not wait for the event here.
    EXPECT_EQ(ads.interstitialsClosed, closed);
    ads.AdvanceWallClock(15);
    ads.controller->TryToShowInterstitial();
    EXPECT_TRUE(ads.Network().Display().has_value()) << "45 s after the first";
}

TEST(Interstitials, ARewardedAdWatchedJustBeforeHoldsTheInterstitialBack) {
    Ads ads(Quick);
    ads.Run(1);
    ads.controller->ShowRewarded();
    ads.Run(5.5f);
    ASSERT_TRUE(ads.Network().CloseDisplay());
    ads.Run(1);
    // About 11 s have passed since the rewarded ad closed. No interstitial has been shown in this
    // test, so it is the rewarded ad that started the spacing.
    ads.AdvanceWallClock(10);
    ads.controller->TryToShowInterstitial();
    EXPECT_FALSE(ads.Network().Display().has_value());
}

TEST(Interstitials, NotReadyAsksForALoadAndRaisesNothing) {
    Ads ads({.latencySeconds = 0.5, .fillRate = 0});
    ads.Run(0.1f);
    const int closed = ads.interstitialsClosed;
    ads.controller->TryToShowInterstitial();
    // An ad that is not ready is another silent case: the request raises no closed event.
    EXPECT_EQ(ads.interstitialsClosed, closed);
}

TEST(AdsSettings, TheLevelRulesCountLevelsFromOne) {
    struct Case {
        int interFrom, interEach, bannerFrom, levelIndex;
        bool inter, banner;
    };
    // The index is turned into a level by adding one. For from 4, each 2, banner 5: index 3 is
    // level 4, which allows the interstitial but not the banner, and index 4 is level 5, which is
    // odd and so allows only the banner. With from 1 and each 3, index 2 passes as level 3, so
    // multiples are counted from zero and not from the starting level.
    for (const Case& c : {Case{2, 1, 2, 0, false, false}, Case{2, 1, 2, 1, true, true},
                          Case{1, 3, 1, 2, true, true}, Case{1, 3, 1, 3, false, true},
                          Case{1, 3, 1, 5, true, true}, Case{1, 3, 1, 8, true, true},
                          Case{4, 2, 5, 3, true, false}, Case{4, 2, 5, 4, false, true}}) {
        const Brightkit::Ads::AdsSettings settings(
            AdsTest::WithRules(c.interFrom, c.interEach, c.bannerFrom));
        EXPECT_EQ(settings.CanShowInter(c.levelIndex), c.inter) << c.levelIndex;
        EXPECT_EQ(settings.CanShowBanner(c.levelIndex), c.banner) << c.levelIndex;
    }
}

TEST(Interstitials, TheyShowFromTheConfiguredLevelOnNotBefore) {
    Ads ads({.latencySeconds = 0.5, .fillRate = 1}, AdsTest::WithRules(3, 1, 3));
    ads.Run(1);
    for (int levelIndex : {0, 1}) {
        // The saved value is the zero-based index, so 0 and 1 stand for levels 1 and 2, both below
        // the configured 3.
        Engine::Preferences::SetInt("Level", levelIndex);
        const int closed = ads.interstitialsClosed;
        ads.controller->TryToShowInterstitial();
        ads.controller->TryToShowBanner();
        EXPECT_EQ(ads.interstitialsClosed, closed + 1) << levelIndex << ": refused at once";
        EXPECT_FALSE(ads.Network().Display().has_value()) << levelIndex;
        EXPECT_FALSE(ads.Network().Banner("banner-unit")->shown) << levelIndex;
    }
    Engine::Preferences::SetInt("Level", 2);
    ads.controller->TryToShowBanner();
    EXPECT_TRUE(ads.Network().Banner("banner-unit")->shown);
    // The wall clock has not moved since the refused requests. If those had started the spacing,
    // this one would be ignored.
    ads.controller->TryToShowInterstitial();
    EXPECT_TRUE(ads.Network().Display().has_value());
}

// Game times of the failed loads of one kind after the first.
std::vector<double> RetryGaps(const std::vector<double>& failures) {
    std::vector<double> gaps;
    // Starts at the second entry, so fewer than two failures give an empty list. Failures at 0, 2
    // and 6 give gaps of 2 and 4.
    for (size_t i = 1; i < failures.size(); ++i) gaps.push_back(failures[i] - failures[i - 1]);
    return gaps;
}

TEST(LoadRetry, TheWaitDoublesFromTwoToSixtyFourSecondsAndASuccessResetsIt) {
    // The wait is 2 to the power of the attempt, held at 64 from the sixth on. Attempt 40 checks
    // that a long run of failures neither grows nor overflows the wait.
    EXPECT_EQ(Brightkit::Ads::LoadRetryDelaySeconds(1), 2);
    EXPECT_EQ(Brightkit::Ads::LoadRetryDelaySeconds(5), 32);
    EXPECT_EQ(Brightkit::Ads::LoadRetryDelaySeconds(6), 64);
    EXPECT_EQ(Brightkit::Ads::LoadRetryDelaySeconds(40), 64);

    // Without latency a load fails as soon as it is requested, so the gap between two failures is
    // the retry wait alone.
    Ads ads({.latencySeconds = 0, .fillRate = 0});
    std::vector<double> rewardFailures;
    ads.runtime.GetService<Engine::AdsService>().Events().rewarded.loadFailed.Add(
        [&](const std::string&, const Engine::AdError&) {
            rewardFailures.push_back(Engine::Time::GameTime());
        });
    // 191 s covers the first failure and seven retries, with one second to spare for the steps.
    ads.runtime.RunFor(2 + 4 + 8 + 16 + 32 + 64 + 64 + 1);
    const std::vector<double> gaps = RetryGaps(rewardFailures);
    const std::vector<double> expected{2, 4, 8, 16, 32, 64, 64};
    // Stops the test before the loop below can index past the end of a short list.
    ASSERT_GE(gaps.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(gaps[i], expected[i], 0.05) << i;
    EXPECT_GE(ads.controller->RetryAttemptReward(), 7);
    EXPECT_EQ(ads.rewards.size(), rewardFailures.size()) << "every failed load answers false";

    ads.Network().SetFillRate(1);
    // The longest wait is 64 s, so the pending retry falls within these 65 s and now succeeds.
    ads.runtime.RunFor(65);
    EXPECT_EQ(ads.controller->RetryAttemptReward(), 0);
    EXPECT_EQ(ads.controller->RetryAttemptInter(), 0);
    ads.Network().SetFillRate(0);
    // Drops the old times, so the first gap is not measured across the successful load.
    rewardFailures.clear();
    ads.controller->LoadRewardedAd();
    // The new load fails at once and again after 2 s. The following retry would come 4 s later, at
    // 6 s, so 3 s leave exactly one gap.
    ads.runtime.RunFor(3);
    ASSERT_EQ(RetryGaps(rewardFailures).size(), 1u);
    EXPECT_NEAR(RetryGaps(rewardFailures)[0], 2, 0.05) << "counted from 1 again";
}

TEST(AdAnalytics, EveryLoadShowAndRevenueIsSentWithItsParameters) {
    Ads ads({.latencySeconds = 0.5, .fillRate = 1, .interstitialClosableAfter = 0});
    ads.Run(1);
    ads.controller->TryToShowInterstitial();
    ads.Run(0.1f);
    const auto& events = ads.Events();
    // Returns the first event of that name, or null. The pointer leads into the recording's
    // vector, which may move its elements as it grows, so it has to be used before more events are
    // sent. The return type is written out because the two return statements would deduce
    // different types.
    auto find = [&](const std::string& name) -> const Engine::AnalyticsEvent* {
        for (const auto& event : events)
            if (event.name == name) return &event;
        return nullptr;
    };
    for (const char* name : {"adv_inter_load", "adv_reward_load", "adv_inter_show"}) {
        const Engine::AnalyticsEvent* event = find(name);
        ASSERT_NE(event, nullptr) << name;
        EXPECT_EQ(event->parameters, std::vector<AnalyticsParameter>{Result(true)}) << name;
    }
    const Engine::AnalyticsEvent* impression = find("ad_impression");
    ASSERT_NE(impression, nullptr);
    const double revenue = ads.Network().Settings().interstitialRevenue;
    // Vector comparison fixes the order as well as the content. The revenue is a number while the
    // other values are text.
    EXPECT_EQ(impression->parameters,
              (std::vector<AnalyticsParameter>{{"ad_platform", std::string("AppLovin")},
                                               {"ad_source", std::string("Simulated Network")},
                                               {"ad_unit_name", std::string("inter-unit")},
                                               {"ad_format", std::string("INTER")},
                                               {"value", revenue},
                                               {"currency", std::string("USD")}}));
    EXPECT_EQ(ads.CountEvents("ad_impression"), 1);

    // Set before the ad is closed, because the close starts the reload that has to fail.
    ads.Network().SetFillRate(0);
    ads.Network().CloseDisplay();
    ads.Run(1);  // the reload fails
    const Engine::AnalyticsEvent* failed = find("adv_inter_load_false");
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->parameters, std::vector<AnalyticsParameter>{Result(false)});
    ads.controller->ShowRewarded();  // the rewarded ad loaded at the start is still there
    ads.Network().ShowRewarded("reward-unit");  // one over another fails to show
    ads.Run(0.1f);
    const Engine::AnalyticsEvent* showFailed = find("adv_reward_show_false");
    ASSERT_NE(showFailed, nullptr);
    EXPECT_EQ(showFailed->parameters, std::vector<AnalyticsParameter>{Result(false)});
    // The failed second show is sent under its own name, so the count of successful shows stays at
    // one.
    EXPECT_EQ(ads.CountEvents("adv_reward_show"), 1);
}

TEST(AdvController, ALaterControllerRemovesItselfAndLoadsNothing) {
    Ads ads(Quick);
    // Shares the settings but sits on an object of its own, as a second copy in a newly loaded
    // scene would.
    Engine::GameObject::Create("Copy").AddComponent<AdvController>(
        Brightkit::AdvControllerDef{.adsSettings = &ads.settings});
    EXPECT_EQ(AdvController::Instance(), ads.controller);
    ads.Run(1);
    EXPECT_EQ(Engine::FindObjectsOfType<AdvController>(true).size(), 1u);
    // A second controller that stayed alive would have loaded its own interstitial and made this
    // 2.
    EXPECT_EQ(ads.CountEvents("adv_inter_load"), 1) << "one controller's loads";
}


TEST(AdvController, AFullScreenAdIsAnnouncedBeforeItShowsAndWhenItIsHidden) {
    Ads ads({.latencySeconds = 0.5, .fillRate = 1, .interstitialClosableAfter = 0});
    std::vector<bool> showing;
    // The check runs inside the callback, because the order against the network's display can be
    // seen only at that moment.
    ads.controller->OnAdsShowing.Add([&](bool shown) {
        showing.push_back(shown);
        EXPECT_EQ(ads.Network().Display().has_value(), false) << "before the show, after the hide";
    });
    ads.Run(1);
    ads.controller->TryToShowInterstitial();
    // The announcement is made within the request itself, before time moves on.
    EXPECT_EQ(showing, std::vector<bool>{true});
    ads.Run(0.1f);
    ads.Network().CloseDisplay();
    ads.Run(0.1f);
    EXPECT_EQ(showing, (std::vector<bool>{true, false}));
}

TEST(AdvController, TheSplashInterstitialShowsAsSoonAsItsUnitIsReady) {
    Ads ads({.latencySeconds = 1, .fillRate = 1});
    // Asked for before its load can finish. The request is remembered: nothing shows at 0.9 s, and
    // the ad is up by 1.1 s, just after the 1 s latency.
    ads.controller->TryToShowInterstitialAfterSplash();
    ads.Run(0.9f);
    EXPECT_FALSE(ads.Network().Display().has_value());
    ads.Run(0.2f);
    ASSERT_TRUE(ads.Network().Display().has_value());
    EXPECT_EQ(ads.Network().Display()->info.adUnitIdentifier, "splash-unit");
    EXPECT_TRUE(ads.controller->IsSplashInterLoaded());
    // The splash ad leaves the time of the previous show unset, so it does not hold back the first
    // ordinary interstitial.
    EXPECT_EQ(ads.controller->PreviousShowInternal(), std::nullopt) << "no spacing for it";
}

}  // namespace
