/*
 * Checks a banner's life on the simulated network: creation, load, show, hide, retry and revenue.
 * The fixture's ads controller and banner controller share one banner unit, so tests call the
 * banner controller for loading and showing, and the ads controller for the level-checked path.
 * Loading and showing are separate steps, and a show request made before the first load is not
 * carried over to it.
 */
#include "game/services/ads/banner_controller.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "tests/game/services/ads/ads_test_util.h"

namespace {

using AdsTest::Ads;
using Value = std::variant<std::string, double>;

TEST(BannerController, ShowingBeforeTheFirstLoadCreatesTheBannerWithoutShowingIt) {
    Ads ads({.latencySeconds = 0.5, .fillRate = 1});
    ads.banner->ShowBanner();
    const Engine::SimulatedBanner* banner = ads.Network().Banner("banner-unit");
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->shown);
    EXPECT_EQ(banner->position, Engine::BannerPosition::BottomCenter);
    EXPECT_EQ(banner->extraParameters.at("adaptive_banner"), "true");
    EXPECT_EQ(banner->background, (Engine::Color{1, 1, 1, 1}));
    ads.Run(1);
    EXPECT_TRUE(ads.banner->IsLoaded());
    // The finished load does not put the banner on screen by itself. Another ShowBanner call is
    // needed once IsLoaded is true.
    EXPECT_EQ(ads.Network().BannerOnScreen(), nullptr);
}

TEST(BannerController, ALoadedBannerIsShownAgainWithoutBeingMadeAgain) {
    Ads ads({.latencySeconds = 0.5, .fillRate = 1});
    ads.Run(1);
    ASSERT_TRUE(ads.banner->IsLoaded());
    ads.banner->ShowBanner();
    EXPECT_NE(ads.Network().BannerOnScreen(), nullptr);
    ads.banner->HideBanner();
    EXPECT_EQ(ads.Network().BannerOnScreen(), nullptr);
    EXPECT_TRUE(ads.banner->IsLoaded()) << "kept when hidden";
    ads.banner->ShowBanner();
    // A banner made again would be off screen until its new load.
    EXPECT_NE(ads.Network().BannerOnScreen(), nullptr);
    // Hiding and showing again must not load again; one load event covers both shows.
    EXPECT_EQ(ads.CountEvents("adv_banner_loaded"), 1);
}

TEST(BannerController, FailedLoadsRetryAfterTwoFourEightAndASuccessResetsTheCount) {
    Ads ads({.latencySeconds = 0, .fillRate = 0});
    std::vector<double> failures;
    ads.runtime.GetService<Engine::AdsService>().Events().banner.loadFailed.Add(
        [&](const std::string&, const Engine::AdError&) {
            failures.push_back(Engine::Time::GameTime());
        });
    // Failures come at about 0, 2, 6 and 14 s, and the next would follow at 30 s, so stopping at
    // 14.5 s leaves exactly four.
    ads.runtime.RunFor(2 + 4 + 8 + 0.5f);
    ASSERT_EQ(failures.size(), 4u);
    EXPECT_NEAR(failures[1] - failures[0], 2, 0.05);
    EXPECT_NEAR(failures[2] - failures[1], 4, 0.05);
    EXPECT_NEAR(failures[3] - failures[2], 8, 0.05);
    EXPECT_EQ(ads.CountEvents("adv_banner_load_false"), 4);
    ads.Network().SetFillRate(1);
    // Runs to about 31 s, past the retry due at 30 s, which now succeeds and clears the count.
    ads.runtime.RunFor(16.5f);
    EXPECT_EQ(ads.banner->RetryAttempt(), 0);
    EXPECT_EQ(ads.CountEvents("adv_banner_loaded"), 1);
    ads.Network().SetFillRate(0);
    failures.clear();
    ads.banner->LoadBanner();
    // A failure at once and one retry after 2 s. Had the count not been reset, the second failure
    // would still be missing at 2.5 s.
    ads.runtime.RunFor(2.5f);
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_NEAR(failures[1] - failures[0], 2, 0.05);
}

TEST(BannerController, EveryBannerRevenueSendsOneImpression) {
    Ads ads({.latencySeconds = 0.2f, .fillRate = 1});
    ads.Run(0.5f);
    // Three shows of the same loaded banner must give three impressions, so revenue is counted per
    // show and not per load.
    for (int show = 0; show < 3; ++show) {
        ads.controller->TryToShowBanner();
        ads.Run(0.1f);
        ads.controller->HideBanner();
    }
    ASSERT_EQ(ads.CountEvents("ad_impression"), 3);
    for (const Engine::AnalyticsEvent& event : ads.Events()) {
        if (event.name != "ad_impression") continue;
        // The values are read by index below, so the number of parameters is settled first.
        ASSERT_EQ(event.parameters.size(), 6u);
        EXPECT_EQ(event.parameters[0].value, Value(std::string("AppLovin")));
        EXPECT_EQ(event.parameters[3].value, Value(std::string("BANNER")));
        EXPECT_EQ(event.parameters[5].value, Value(std::string("USD")));
    }
}

}  // namespace
