#include "content/game/lobby_scene.h"

#include <algorithm>
#include <functional>

#include "content/game/ad_pages_builder.h"
#include "content/game/finish_page_builder.h"
#include "content/game/game_assets.h"
#include "content/game/game_audio.h"
#include "content/game/gameplay_page_builder.h"
#include "content/game/leave_confirm_builder.h"
#include "content/game/lobby_page_builder.h"
#include "content/game/reward_popup_builder.h"
#include "content/game/ui_layout_internal.h"
#include "engine/audio/audio_listener.h"
#include "engine/input/screen.h"
#include "engine/ui/canvas.h"
#include "game/services/ads/adv_controller.h"
#include "game/services/analytics_initialization.h"
#include "game/services/analytics_module.h"
#include "game/services/app_performance.h"
#include "game/services/social_sdk_starter.h"
#include "game/game_data/wallet.h"
#include "game/interface/currency_frame.h"
#include "game/interface/gameplay/gameplay_page.h"
#include "game/interface/gameplay/leave_confirm.h"
#include "game/interface/lobby/lobby_page.h"
#include "game/interface/overlay_page.h"
#include "game/interface/ui_system.h"
#include "game/level_flow/core/do_not_destroy_on_load.h"
#include "game/level_flow/core/levels_loader.h"
#include "game/level_flow/levels_manager.h"
#include "game/power_ups/power_ups_manager.h"

namespace Shadehold::Content {

namespace {

using namespace Layout;
using Engine::GameObject;
using Engine::Vector2;
namespace UI = UserInterface;

// The interface system and the wallet remove only their own component when they are a
// later copy; this removes the rest of that copy's object (pages, counters) with it. It
// runs after the component beside it was created, which has registered or refused by then.
class RemoveObjectOfLaterCopy final : public Engine::Component {
public:
    explicit RemoveObjectOfLaterCopy(std::function<bool()> isRegistered)
        : _isRegistered(std::move(isRegistered)) {}
    void OnCreate() override {
        if (!_isRegistered()) Engine::Destroy(GetGameObject());
    }

private:
    std::function<bool()> _isRegistered;
};

template <class T>
void RemoveIfLaterCopy(T& singleton) {
    Engine::Ref<T> self(&singleton);
    singleton.GetGameObject().template AddComponent<RemoveObjectOfLaterCopy>(
        [self] { return self && T::Instance() == self.Get(); });
}

// Layout units of the portrait reference screen, whatever the real screen's size: the whole
// reference fits on the screen, and the anchors spread the pages over the rest. Followed every
// frame, so a turned screen lays the pages out again.
class FitCanvasToScreen final : public Engine::Component {
public:
    void OnCreate() override { Fit(); }
    void OnUpdate() override { Fit(); }

private:
    void Fit() {
        auto* canvas = GetComponent<Engine::UI::Canvas>();
        if (!canvas) return;
        const float scale = Engine::UI::ShapeFitScale(Engine::Screen::Size(), ReferenceSize);
        if (scale != canvas->ScaleFactor()) canvas->SetScaleFactor(scale);
    }
};

GameObject& LongLivedRoot(const char* name) {
    GameObject& root = GameObject::Create(name);
    root.AddComponent<Core::DoNotDestroyOnLoad>();
    return root;
}

UI::CurrencyFrame& BuildCounter(const char* name, Engine::Transform* strip, float x,
                                const char* icon) {
    Engine::UI::RectTransform& frame = MakeRect(name, strip, Pin({1, 0.5f}, {x, 0}, {150, 80}));
    MakeOverlayImage("Icon", &frame, Pin({0, 0.5f}, {0, 0}, {64, 64}), Engine::Color::White())
        .SetSprite(icon);
    Engine::UI::Text& count = MakeText("Count", &frame, Pin({1, 0.5f}, {0, 0}, {80, 80}), "0", 48,
                                       Engine::UI::TextAlignment::Right);
    auto& counter = frame.GetGameObject().AddComponent<UI::CurrencyFrame>();
    counter.SetCountText(&count);
    return counter;
}

UI::UISystem& BuildInterface(const GameAssets& assets) {
    GameObject& root = GameObject::CreateWith<Engine::UI::RectTransform>("UISystem");
    root.AddComponent<Core::DoNotDestroyOnLoad>();
    root.AddComponent<Engine::UI::Canvas>();
    root.AddComponent<FitCanvasToScreen>();
    Engine::Transform* screen = &root.GetTransform();

    UI::Lobby::LobbyPage& lobby = BuildLobbyPage(*screen);
    UI::Gameplay::GameplayPage& gameplay =
        BuildGameplayPage(*screen, {.ratingConfig = &assets.registry->RatingConfig()});
    UI::Finish::FinishPage& finish = BuildFinishPage(*screen);

    // Over every page, top right, clear of the gameplay page's timer and alive count.
    Engine::UI::RectTransform& strip =
        MakeRect("OverlayPage", screen, Pin({1, 1}, {-30, -50}, {330, 90}));
    auto& overlay = strip.GetGameObject().AddComponent<UI::OverlayPage>();
    overlay.SetCoinsFrame(&BuildCounter("Coins", &strip, -180, "coin"));
    overlay.SetKeysFrame(&BuildCounter("Keys", &strip, 0, "key"));

    auto& ui = root.AddComponent<UI::UISystem>();
    ui.SetPages(&lobby, &gameplay, &overlay, &finish);
    RemoveIfLaterCopy(ui);
    return ui;
}

}  // namespace

void BuildLobby(const GameAssets& assets) {
    UI::UISystem& ui = BuildInterface(assets);

    GameObject& launcher = LongLivedRoot("LevelsManager");
    auto& loader = launcher.AddComponent<Core::LevelsLoader>();
    auto& listener = GameObject::Create("DefaultAudioListener", &launcher.GetTransform())
                         .AddComponent<Engine::AudioListener>();
    auto& levels = launcher.AddComponent<LevelOrganization::LevelsManager>(
        LevelOrganization::LevelsManagerDef{.loader = &loader,
                                            .uiSystem = &ui,
                                            .defaultAudioListener = &listener,
                                            .chapters = assets.Chapters()});
    // Leaving a running level asks first; the answer Leave goes back as the finish page does.
    BuildLeaveConfirm(ui.GameplayPage()->GetTransform())
        .OnLeave.Add(&levels, &LevelOrganization::LevelsManager::OnSkipButtonClick);

    RemoveIfLaterCopy(LongLivedRoot("Wallet").AddComponent<Base::Wallet>());

    const PowerUps::PowerUpAssets& powerUps = *assets.powerUps;
    LongLivedRoot("PowerUpsManager")
        .AddComponent<PowerUps::PowerUpsManager>(
            PowerUps::PowerUpsManagerDef{.setCount = powerUps.setCount,
                                         .survivorSet = powerUps.survivorSet,
                                         .hunterSet = powerUps.hunterSet});

    // The outside services start once with the application; a later lobby load keeps them
    // (a second starter would count a second app activation).
    if (!Analytics::AnalyticsModule::Instance()) {
        GameObject& services = LongLivedRoot("Services");
        // The run's audio settings and the music, which plays on through every level.
        const GameAudio& audio = BuildGameAudio(services);
        services.AddComponent<Analytics::AnalyticsModule>();
        services.AddComponent<AppPerformance>();
        services.AddComponent<Analytics::AnalyticsInitialization>();
        services.AddComponent<Analytics::SocialSdkStarter>();
        // The reminder notification, and the return reward over every page.
        BuildReturnReward(services, audio.Manager(), ui.GetTransform(),
                          ui.LobbyPage()->GetTransform());
    }
    // The ads start once too: a second controller would start the SDK again.
    if (!Brightkit::AdvController::Instance() && assets.ads) BuildAds(*assets.ads, ui, levels);
}

}  // namespace Shadehold::Content
