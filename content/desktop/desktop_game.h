#pragma once
// The game in a window: the window and its events, the runtime on real time, the game
// started on the shipped assets, the desktop controls, the gamepad's rumble for the haptic
// pulses, and the frame loop (capped at 60 frames a second) drawing each frame through the
// game's frame drawer. It ends when the window closes or the player quits from the lobby,
// and shuts down in order: the runtime's objects, the game's assets, the drawer, the window.
//
// The saved game is the registered preferences store (the caller opens it); it is saved
// when the game ends.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/ads/ad_network.h"
#include "engine/platform/window.h"

namespace Shadehold::Desktop {

inline constexpr const char* AnalyticsFile = "analytics.jsonl";

struct DesktopGameDef {
    std::filesystem::path assetsFolder{};
    // Where the saved game lives; the analytics events are appended to "analytics.jsonl" there.
    std::filesystem::path dataFolder{};
    // The game was started by a tap on one of its notifications (--opened-from-notification).
    bool openedFromNotification = false;
    // The framework template's demo instead of the game (shadehold template-demo).
    bool templateDemo = false;
    // The simulated ad network's fill rate and latency instead of the settings' (--ads-fill,
    // --ads-latency).
    Engine::AdNetworkOverride ads{};
    Engine::WindowDef window{};
    int frameLimit = 0;  // above 0: the game also ends after that many frames (smoke runs)
};

class DesktopGame {
public:
    // Opens the window. Null with a one-line reason in `error` when there is no display or
    // no OpenGL 3.3 core context.
    static std::unique_ptr<DesktopGame> Open(const DesktopGameDef& def, std::string& error);
    ~DesktopGame();
    DesktopGame(const DesktopGame&) = delete;
    DesktopGame& operator=(const DesktopGame&) = delete;

    // Plays until the window closes or the player quits. 0, or 1 when the game cannot start
    // (its assets do not load, no frame drawer), with the errors on stderr.
    int Run();

private:
    DesktopGame(DesktopGameDef def, std::unique_ptr<Engine::Window> window);

    DesktopGameDef _def;
    std::unique_ptr<Engine::Window> _window;
};

}  // namespace Shadehold::Desktop
