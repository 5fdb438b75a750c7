/*
 * Builds the advertising objects and keeps the placeholder ad pages in step with the simulated ad
 * network. AdPages holds no ad state of its own except the text of the latest offer: Follow reads
 * the network and sets the widgets to match. It runs on creation, on each update and right after a
 * close click. Control goes the other way only through the close button, which asks the network to
 * end the display. BuildAds selects the simulation before it creates the controllers and builds
 * the pages last.
 */
#include "content/game/ad_pages_builder.h"

#include <fmt/format.h>

#include <cmath>

#include "content/game/ui_layout_internal.h"
#include "engine/ads/simulated_ad_network.h"
#include "engine/core/runtime.h"
#include "engine/input/screen.h"
#include "engine/ui/canvas.h"
#include "game/interface/finish/finish_page.h"
#include "game/interface/gameplay/gameplay_page.h"
#include "game/interface/gameplay/power/power_ups_screen.h"
#include "game/interface/ui_system.h"
#include "game/level_flow/core/do_not_destroy_on_load.h"
#include "game/power_ups/power_up.h"
#include "game/services/ads/ads_settings_asset.h"
#include "game/services/ads/adv_controller.h"
#include "game/services/ads/banner_controller.h"
#include "game/services/ads/game_ads_manager.h"
#include "game/services/ads/game_rewards_manager.h"

namespace Shadehold::Content {

namespace {

using namespace Layout;

// Follow calls this on every update, so an unchanged text is not set again. A missing widget is
// passed over.
void SetTextIfChanged(Engine::UI::Text* text, const std::string& value) {
    if (text && text->GetText() != value) text->SetText(value);
}
using Engine::Color;
using Engine::GameObject;

constexpr Color PageBackground{0.08f, 0.08f, 0.12f, 1};
constexpr Color NoticeColor{1, 0.85f, 0.2f, 1};

// Can be null, when the ads service has no simulated network; the callers test for that and then
// show no ad.
Engine::SimulatedAdNetwork* Network() {
    return Engine::Runtime::Current().GetService<Engine::AdsService>().Simulated();
}

// Dereferences the display unchecked, so it may only be called while one is up; Follow makes sure
// of that.
std::string NoticeText(const Engine::SimulatedAdNetwork& network) {
    const Engine::AdDisplay& display = *network.Display();
    if (display.format == Engine::AdFormat::Rewarded) {
        if (display.rewardGranted) return "Reward earned! You may close the ad.";
        // Rounded up, so 2.1 seconds read as 3 and the countdown does not show 0 while time is
        // left.
        return fmt::format("Reward in {} s", int(std::ceil(network.SecondsUntilReward())));
    }
    const double wait = network.SecondsUntilClosable();
    // An ad without a reward counts down to the moment it can be closed, after which the notice is
    // empty.
    return wait > 0 ? fmt::format("You can close this ad in {} s", int(std::ceil(wait))) : "";
}

}  // namespace

AdPages::AdPages(AdPagesDef def)
    : _fullScreenPage(def.fullScreenPage),
      _title(def.title),
      _notice(def.notice),
      _closeButton(def.closeButton),
      _banner(def.banner),
      _purpose(def.purpose),
      _ui(def.ui) {}

// Subscribes to the close button and to the choices that can lead to a rewarded ad, whose
// listeners note what the ad is for. Each page is optional, and what is missing is skipped.
void AdPages::OnCreate() {
    if (Engine::UI::Button* close = _closeButton.Get())
        close->OnClick.Add(this, &AdPages::OnCloseClick);
    if (UserInterface::UISystem* ui = _ui.Get()) {
        if (auto* page = ui->GameplayPage(); page && page->PowerUpsScreen())
            page->PowerUpsScreen()->OnPowerUpChoose.Add(this, &AdPages::OnPowerUpChosen);
        if (auto* finish = ui->FinishPage()) {
            finish->OnBonusTimeClick.Add(this, &AdPages::OnBonusTimeChosen);
            finish->OnBonusMoneyClick.Add(this, &AdPages::OnBonusMoneyChosen);
        }
    }
    // Brings the widgets in line at once, without waiting for the first update.
    Follow();
}

// Mirrors OnCreate handler by handler, so that no event keeps a call into a destroyed component. A
// listener added there needs its removal here. The references are read again, as a widget or the
// UI may be gone by now.
void AdPages::OnDestroy() {
    if (Engine::UI::Button* close = _closeButton.Get())
        close->OnClick.Remove(this, &AdPages::OnCloseClick);
    if (UserInterface::UISystem* ui = _ui.Get()) {
        if (auto* page = ui->GameplayPage(); page && page->PowerUpsScreen())
            page->PowerUpsScreen()->OnPowerUpChoose.Remove(this, &AdPages::OnPowerUpChosen);
        if (auto* finish = ui->FinishPage()) {
            finish->OnBonusTimeClick.Remove(this, &AdPages::OnBonusTimeChosen);
            finish->OnBonusMoneyClick.Remove(this, &AdPages::OnBonusMoneyChosen);
        }
    }
}

void AdPages::OnPowerUpChosen(PowerUps::PowerUp& powerUp) {
    // A power-up named "Shield" with the description "Blocks a hit" gives "For one Shield: Blocks
    // a hit"; an empty description leaves out the colon as well. The text lasts only if an ad is
    // on display by the next Follow, which clears it otherwise.
    _reward = fmt::format("For one {}", powerUp.Name());
    if (!powerUp.Description().empty()) _reward += ": " + powerUp.Description();
}

void AdPages::OnUpdate() {
    Follow();
}

void AdPages::OnCloseClick() {
    if (Engine::SimulatedAdNetwork* network = Network()) network->CloseDisplay();
    // Follows at once, so the page reflects the network's answer in the same frame as the click.
    Follow();
}

void AdPages::Follow() {
    if (auto* canvas = GetComponent<Engine::UI::Canvas>()) {
        // Worked out anew on each call, so a resized screen is followed; the canvas is touched
        // only when the factor differs.
        const float scale = Engine::UI::ShapeFitScale(Engine::Screen::Size(), ReferenceSize);
        if (scale != canvas->ScaleFactor()) canvas->SetScaleFactor(scale);
    }
    const Engine::SimulatedAdNetwork* network = Network();
    const bool showing = network && network->Display().has_value();
    // The state is compared first, so SetActive is called only when an ad appears or goes.
    if (GameObject* page = _fullScreenPage.Get(); page && page->ActiveSelf() != showing) {
        page->SetActive(showing);
    }
    if (showing) {
        const Engine::AdDisplay& display = *network->Display();
        SetTextIfChanged(_title.Get(), display.format == Engine::AdFormat::Rewarded
                                           ? "Rewarded advertisement"
                                           : "Advertisement");
        SetTextIfChanged(_notice.Get(), NoticeText(*network));
        // Blank for an ad without a reward, even if an offer is still remembered, so the page
        // promises nothing that ad does not give.
        SetTextIfChanged(_purpose.Get(),
                         display.format == Engine::AdFormat::Rewarded ? _reward : std::string());
        if (Engine::UI::Button* close = _closeButton.Get()) {
            // The button exists throughout but is hidden until the network allows closing, so
            // there is nothing to press too early.
            const bool closable = network->SecondsUntilClosable() <= 0;
            if (close->GetGameObject().ActiveSelf() != closable)
                close->GetGameObject().SetActive(closable);
        }
    }
    // An offer counts for the ad it leads to, not for a later one.
    if (!showing) _reward.clear();
    // Handled apart from the full-screen page: a banner can be on screen with or without one, and
    // without a network the strip is hidden.
    const Engine::SimulatedBanner* banner = network ? network->BannerOnScreen() : nullptr;
    if (Engine::UI::Image* strip = _banner.Get()) {
        if (strip->GetGameObject().ActiveSelf() != (banner != nullptr))
            strip->GetGameObject().SetActive(banner != nullptr);
        // The colour is taken over on each call, so a banner that replaces another shows its own
        // background.
        if (banner) strip->SetColor(banner->background);
    }
}

// The canvas sits on an object of its own that survives level loads, with the full-screen page and
// the banner strip as separate children, so each can be switched without the other.
AdPages& BuildAdPages(UserInterface::UISystem* ui) {
    GameObject& root = GameObject::CreateWith<Engine::UI::RectTransform>("AdPages");
    root.AddComponent<Core::DoNotDestroyOnLoad>();
    root.AddComponent<Engine::UI::Canvas>().SetSortingOrder(AdPagesSortingOrder);
    Engine::Transform* screen = &root.GetTransform();

    // A touch image: the game under the ad takes no press.
    Engine::UI::Image& page = MakeTouchImage("FullScreenAd", screen, Stretch(), PageBackground);
    Engine::Transform* inside = &page.GetTransform();
    Engine::UI::Text& title =
        MakeText("Title", inside, Pin({0.5f, 0.5f}, {0, 300}, {1000, 120}), "Advertisement", 72);
    // Starts empty; Follow fills it from the remembered offer while a rewarded ad is up.
    Engine::UI::Text& purpose =
        MakeText("Purpose", inside, Pin({0.5f, 0.5f}, {0, 180}, {1000, 110}), "", 44);
    purpose.SetColor(NoticeColor);
    MakeText("Body", inside, Pin({0.5f, 0.5f}, {0, 60}, {1000, 100}),
             "A placeholder of the simulated ad network", 40);
    Engine::UI::Text& notice =
        MakeText("Notice", inside, Pin({0.5f, 0.5f}, {0, -80}, {1000, 100}), "", 52);
    notice.SetColor(NoticeColor);
    Engine::UI::Button& close = MakeLabelledButton(
        "Close", inside, Pin({1, 1}, {-40, -60}, {200, 120}), "Close", {0.3f, 0.3f, 0.3f, 1});

    // The strip takes presses, as a banner does, so the game under it is not tapped through.
    Engine::UI::Image& banner = MakeTouchImage(
        "Banner", screen, Pin({0.5f, 0}, {0, 0}, {BannerWidth, BannerHeight}), Color::White());
    Engine::UI::Text& bannerLabel =
        MakeText("Label", &banner.GetTransform(), Stretch(), "Advertisement", 36);
    bannerLabel.SetColor(Color::Black());

    // Both start hidden before the component is added, so neither shows until Follow finds
    // something on the network to show.
    page.GetGameObject().SetActive(false);
    banner.GetGameObject().SetActive(false);
    // Added last, because the definition points at the widgets made above.
    return root.AddComponent<AdPages>(AdPagesDef{.fullScreenPage = &page.GetGameObject(),
                                                 .title = &title,
                                                 .notice = &notice,
                                                 .closeButton = &close,
                                                 .banner = &banner,
                                                 .purpose = &purpose,
                                                 .ui = ui});
}

void BuildAds(const Brightkit::Ads::AdsSettingsAsset& ads, UserInterface::UISystem& ui,
              LevelOrganization::LevelsManager& levels) {
    // Comes before the components below, so that the simulated network is in place by the time
    // they are created.
    Engine::Runtime::Current().GetService<Engine::AdsService>().UseSimulation(ads.network);

    GameObject& root = GameObject::Create("Ads");
    root.AddComponent<Core::DoNotDestroyOnLoad>();
    // The order of these four follows their dependencies: the banner controller goes into the ad
    // controller, that one into the ads manager, and both of the latter into the rewards manager.
    auto& banner = root.AddComponent<Brightkit::BannerController>(
        Brightkit::BannerControllerDef{.adsSettings = &ads.settings});
    auto& advController = root.AddComponent<Brightkit::AdvController>(Brightkit::AdvControllerDef{
        .adsSettings = &ads.settings,
        .bannerController = &banner,
        .secondsBeforeShowNextInter = ads.controller.secondsBeforeShowNextInter,
        .delayBeforeSendRewardInfoInSeconds = ads.controller.delayBeforeSendRewardInfoInSeconds,
        .delayBeforeLoadInterstitial = ads.controller.delayBeforeLoadInterstitial});

    // Receives the placement rules, such as the first level with ads and the interstitial
    // time-out, while the controller above receives the delays.
    auto& policy = root.AddComponent<Advertising::GameAdsManager>(Advertising::GameAdsManagerDef{
        .uiSystem = &ui,
        .levelsManager = &levels,
        .startShowAdsFromLevel = ads.placements.startShowAdsFromLevel,
        .interstitialTimeOut = ads.placements.interstitialTimeOut,
        .advController = &advController});
    root.AddComponent<GameRewardsManager>(GameRewardsManagerDef{.uiSystem = &ui,
                                                                .levelsManager = &levels,
                                                                .gameAdsManager = &policy,
                                                                .advController = &advController});
    BuildAdPages(&ui);
}

}  // namespace Shadehold::Content
