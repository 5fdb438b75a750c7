/*
 * Runs the windowed game from start to exit code: Open makes the window, then Run builds a
 * runtime, plugs in the desktop backends, starts either the game or the template demo, and loops
 * until something ends it. Each turn of the loop reads the events, steps the runtime, feeds the
 * sound and draws, in that order, so a frame shows and plays what its own input caused. Lifetimes
 * rest on scopes: the window, the events and the drawer outlive an inner block that holds the
 * assets, the runtime and the speakers.
 */
#include "content/desktop/desktop_game.h"

#include <fmt/format.h>

#include <cstdio>
#include <random>

#include "content/audio/game_mix.h"
#include "content/desktop/desktop_controls.h"
#include "content/desktop/game_frame_drawer.h"
#include "content/game/game.h"
#include "content/template_demo/template_demo_assets.h"
#include "content/template_demo/template_demo_scene.h"
#include "engine/analytics/analytics.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_system.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/haptics/haptics.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/notifications/desktop_notifications.h"
#include "engine/platform/frame_pacer.h"
#include "engine/platform/gamepad_rumble.h"
#include "engine/platform/platform_events.h"
#include "engine/social/social.h"
#include "engine/storage/preferences.h"
#include "game/game_data/game_data_storage.h"

namespace Shadehold::Desktop {

std::unique_ptr<DesktopGame> DesktopGame::Open(const DesktopGameDef& def, std::string& error) {
    // The window comes first, so a DesktopGame never exists without one; on failure Create has the
    // error string to fill and null goes back to the caller.
    std::unique_ptr<Engine::Window> window = Engine::Window::Create(def.window, error);
    if (!window) return nullptr;
    // The constructor is private, which std::make_unique cannot reach, hence the plain new.
    return std::unique_ptr<DesktopGame>(new DesktopGame(def, std::move(window)));
}

DesktopGame::DesktopGame(DesktopGameDef def, std::unique_ptr<Engine::Window> window)
    : _def(std::move(def)), _window(std::move(window)) {}

DesktopGame::~DesktopGame() = default;

int DesktopGame::Run() {
    Engine::Window& window = *_window;
    window.MakeCurrent();
    std::string error;
    std::unique_ptr<Engine::FrameDrawer> drawer;
    Engine::PlatformEvents events(window.Width(), window.Height());
    {
        // Declared before the runtime: the runtime's objects point into the scenes' assets.
        GameData::AssetLoad<Content::Game> game;
        // Stays null unless the demo is asked for. Like the game's assets, it stands before the
        // runtime so that it is destroyed after it.
        std::unique_ptr<Content::TemplateDemo::TemplateDemoAssets> demo;
        Engine::Runtime runtime({.seed = std::random_device{}(), .headless = false});
        Engine::Screen::SetSize(window.Width(), window.Height());
        // The rumble backend is given the events object, which is declared outside this block and
        // so is still there while the runtime goes down.
        runtime.GetService<Engine::HapticsService>().SetBackend(
            std::make_unique<Engine::GamepadRumble>(events));
        // The outside services on the desktop: analytics to a file, the social one a no-op.
        if (!_def.dataFolder.empty()) {
            runtime.GetService<Engine::AnalyticsService>().SetBackend(
                std::make_unique<Engine::JsonLinesAnalytics>(_def.dataFolder / AnalyticsFile));
        }
        runtime.GetService<Engine::SocialService>().SetBackend(
            std::make_unique<Engine::DesktopSocial>());
        if (!_def.dataFolder.empty()) {
            Engine::UseDesktopNotifications(runtime, _def.dataFolder, _def.openedFromNotification);
        }
        // An empty string means the override was accepted. Otherwise the run ends with 2 before
        // any asset is loaded.
        if (const std::string refused =
                runtime.GetService<Engine::AdsService>().OverrideSimulation(_def.ads);
            !refused.empty()) {
            fmt::print(stderr, "shadehold: {}\n", refused);
            return 2;
        }
        if (_def.templateDemo) {
            demo = std::make_unique<Content::TemplateDemo::TemplateDemoAssets>();
            Content::TemplateDemo::RegisterTemplateDemoScene(runtime, *demo);
            runtime.Scenes().LoadScene(Content::TemplateDemo::SceneName);
        } else {
            Engine::Log::Info("{}", GameData::GameDataStorage::SavedDataStatus());
            game = Content::Game::Start(runtime, _def.assetsFolder);
            if (!game.Ok()) {
                for (const std::string& message : game.errors) fmt::print(stderr, "{}\n", message);
                fmt::print(stderr, "shadehold: the assets have errors: the game cannot start\n");
                return 1;
            }
        }
        // The demo never assigns the game, so the drawer then has no level assets to take its airs
        // from. A game that failed to load has already returned above.
        drawer = MakeGameFrameDrawer(game.Ok() ? &game.asset->Assets() : nullptr, error);
        if (!drawer) {
            fmt::print(stderr, "shadehold: cannot draw: {}\n", error);
            return 1;
        }
        Engine::Input& input = runtime.GetService<Engine::Input>();
        // Sound: the frame's audible voices mixed into the sound card (or SDL's silent driver),
        // the same mix record-audio writes.
        std::unique_ptr<Engine::AudioDevice> speakers =
            Engine::AudioDevice::Open({.sampleRate = Content::MixSampleRate});
        // The mix is built at the rate the opened device reports, not at the one asked for, so
        // what is fed matches what the device plays.
        Content::GameMix mix(speakers->SampleRate());
        auto& audio = runtime.GetService<Engine::AudioSystem>();
        Engine::FramePacer pacer;
        runtime.StepBy(float(pacer.NextFrame()));  // the lobby loads at the end of this frame
        bool quit = false;
        // Installed only after the step above, so that the lobby's objects already exist. The
        // handler merely sets a flag: a quit raised inside StepBy lets that frame finish and be
        // drawn, and the loop condition then ends the run.
        DesktopControls::Install().OnQuit.Add([&quit] { quit = true; });
        // With a frameLimit of 3 the frames 1, 2 and 3 run; 0 or less means no limit. The lobby's
        // loading step above is not counted.
        for (int frame = 1; !quit && (_def.frameLimit <= 0 || frame <= _def.frameLimit); ++frame) {
            const double frameTime = pacer.NextFrame();
            const Engine::PlatformRequests requests = events.PollAll(input);
            // Unlike a quit from the lobby, this leaves at once, without stepping or drawing the
            // frame.
            if (requests.quit) break;
            if (requests.toggleFullscreen) window.ToggleFullscreen();
            if (requests.focusChanged)
                runtime.GetService<Engine::Application>().SetPaused(!requests.focused);
            // The pages lay out for the drawable as it is now, whatever the events said.
            events.FollowDrawableSize(window.Width(), window.Height());
            runtime.StepBy(float(frameTime));
            // After the step, so that the voices started or stopped in this frame are already in
            // the mix that is fed to the device.
            mix.Follow(audio);
            speakers->Feed(mix.Mixer());
            events.FollowInput(input);
            window.MakeCurrent();
            drawer->Draw(window.Width(), window.Height());
            window.Present();
        }
        // The objects go while their services and assets are still alive. Saving follows, so
        // anything they write to the preferences while being destroyed is saved too.
        runtime.Scenes().DestroyEverything();
        Engine::Preferences::Save();
        speakers.reset();
    }
    // Released here by hand, while the window and its GL context still exist.
    drawer.reset();
    return 0;
}

}  // namespace Shadehold::Desktop
