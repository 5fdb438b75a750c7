#pragma once
// One frame of a run as a PNG file, without a window: a headless, seeded run of the game
// from the lobby's start request for `level` in `mode` to `atSeconds` of game time, then one
// frame drawn through the game's frame drawer into an offscreen context. The saved game is a
// fresh one in memory (the player's own is never touched); the player stands still, only
// tapping the tutorial away as a player would, so the level starts.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/graphics/hud_entry.h"

namespace Shadehold::Desktop {

struct ScreenshotRequest {
    std::string levelId{};
    std::string mode = "hide";  // "hide" or "seek"
    uint64_t seed = 1;
    double atSeconds = 0;  // 0..3600
    std::filesystem::path out{};
    int width = 1280;
    int height = 720;
    // When set, also a JSON file of what the frame shows: every visible widget and name over
    // the world, {"widgets": [{"kind", "name", "text", "x", "y", "w", "h"}]} in the frame's
    // pixels from the top left.
    std::filesystem::path hud{};
};

struct ScreenshotOutcome {
    // 0: written; 2: the request is wrong (unknown level, mode not playable, bad time or
    // size, a file that cannot be written); 1: the machine or the assets fail.
    int exitCode = 0;
    std::string message{};  // one line: what was written, or why not
};

// The largest side of a frame, in pixels.
inline constexpr int MaximumScreenSide = 8192;

// Parses "WxH" (each side 1..MaximumScreenSide); false with `error` (one line, naming the
// option) when it is not that.
bool ParseScreenSize(const std::string& text, int& width, int& height, std::string& error);

// The HUD file's text for these entries.
std::string HudJson(const std::vector<Engine::HudEntry>& entries);

ScreenshotOutcome TakeScreenshot(const ScreenshotRequest& request,
                                 const std::filesystem::path& assetsFolder);

}  // namespace Shadehold::Desktop
