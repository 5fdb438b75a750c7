/*
 * Plays the game headlessly to a chosen moment and writes that frame as a PNG, optionally with a
 * JSON list of what it shows. TakeScreenshot checks the request first, then starts the game on an
 * in-memory save, lets Play drive the level through the same events and input queue the real game
 * uses, and only then makes a GL context to draw one frame. Failures are turned into an outcome
 * with an exit code and a message on the way. The drawer has to be asked for its HUD after it has
 * drawn, because that list describes its last frame.
 */
#include "content/desktop/screenshot.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string_view>

#include "content/desktop/game_frame_drawer.h"
#include "content/game/game.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/data/data_file.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/platform/offscreen_gl_context.h"
#include "engine/storage/preferences.h"
#include "engine/storage/preferences_store.h"
#include "game/interface/gameplay/gameplay_page.h"
#include "game/interface/gameplay/tutorial_screen.h"
#include "game/interface/lobby/lobby_page.h"
#include "game/interface/ui_system.h"
#include "game/level_flow/levels_manager.h"

namespace Shadehold::Desktop {

namespace {

constexpr int MaximumSide = MaximumScreenSide;
// A level lasts minutes; a longer time is a slip of the keyboard, not a wait of days.
constexpr double MaximumSeconds = 3600;

// For whatever the caller can put right by asking differently. This also covers requests that only
// prove wrong once the game is running, such as an unknown level.
ScreenshotOutcome Refused(std::string message) {
    return {.exitCode = 2, .message = std::move(message)};
}

ScreenshotOutcome Failed(std::string message) {
    return {.exitCode = 1, .message = std::move(message)};
}

// Made once and never destroyed: tearing the display down before exit leaves the driver's
// allocations behind as leaks of unknown origin.
Engine::OffscreenGlContext* OffscreenContext(int width, int height, std::string& error) {
    // The static is initialised by the first call alone, at that call's size; later calls reuse
    // the same context and bring it to their own size below.
    static Engine::OffscreenGlContext* context =
        Engine::OffscreenGlContext::Create(width, height, error).release();
    if (context) {
        context->Resize(width, height);
        context->MakeCurrent();
    }
    return context;
}

// Whether the file can be written, before minutes of play are spent on it. A file made
// only to find out goes again.
bool CanWrite(const std::filesystem::path& file) {
    // The error_code overloads are used so that an odd path gives false instead of an exception.
    std::error_code ignored;
    const bool existed = std::filesystem::exists(file, ignored);
    if (std::filesystem::is_directory(file, ignored)) return false;
    // Append mode creates a missing file but leaves the content of an existing one alone, so a
    // refused request costs the user nothing.
    const bool writable = std::ofstream(file, std::ios::app).good();
    if (writable && !existed) std::filesystem::remove(file, ignored);
    return writable;
}

// The run from the lobby to the moment; false with the reason when the mode cannot start.
bool Play(const ScreenshotRequest& request, const LevelOrganization::LevelSO& level,
          Engine::Runtime& runtime, std::string& error) {
    UserInterface::UISystem* ui = UserInterface::UISystem::Instance();
    UserInterface::Lobby::LobbyPage* lobby = ui ? ui->LobbyPage() : nullptr;
    if (!lobby) {
        error = "the lobby did not come up";
        return false;
    }
    // A reference, because Invoke has to reach the page's own event with its listeners.
    auto& start = request.mode == "seek" ? lobby->OnSeekLevelStart : lobby->OnHideLevelStart;
    // Without a listener the invoke would start nothing, and the loop below would step through the
    // whole time in the lobby.
    if (!start.HasListeners()) {
        error = fmt::format("{} mode cannot be played yet", request.mode);
        return false;
    }
    // The listeners start the level from here; whether they succeeded is checked after the loop.
    start.Invoke(&level);
    // Unscaled: a paused game (time scale 0) still reaches the moment.
    const double end = runtime.GetClocks().unscaledTime + request.atSeconds;
    Engine::Input& input = runtime.GetService<Engine::Input>();
    UserInterface::Gameplay::GameplayPage* page = ui->GameplayPage();
    // The small margin absorbs rounding in the summed frame times, which could otherwise cost one
    // step too many. With atSeconds at 0 the loop does not run at all.
    while (runtime.GetClocks().unscaledTime + 1e-9 < end) {
        // Looked up on each turn, since the tutorial may appear some frames after the start. The
        // tap is repeated before each step until the screen counts as skipped or is hidden.
        UserInterface::Gameplay::TutorialScreen* tutorial = page ? page->TutorialScreen() : nullptr;
        if (tutorial && tutorial->GetGameObject().ActiveInHierarchy() && !tutorial->Skipped()) {
            // A tap off the screen: it skips the tutorial and presses no widget.
            input.QueuePress(0, {-100, -100});
            input.QueueRelease(0, {-100, -100});
        }
        runtime.Step();
    }
    auto* manager = LevelOrganization::LevelsManager::Instance();
    // Reaching the moment does not prove that a level is running, so this is tested before
    // anything is drawn.
    if (!manager || !manager->CurrentLevel()) {
        error = fmt::format("{} did not start", level.ID());
        return false;
    }
    return true;
}

// A headless run of the game on a fresh saved game; its objects go before its assets.
struct HeadlessRun {
    explicit HeadlessRun(uint64_t seed) : runtime({.seed = seed}) {}
    // The body runs before any member is destroyed, so the scene objects still have the runtime.
    // The members then go in reverse order: runtime, assets, saved game.
    ~HeadlessRun() { runtime.Scenes().DestroyEverything(); }
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    // First of the members, so the in-memory store is in place before the runtime is made and
    // stays until after it is gone.
    Engine::PreferencesScope savedGame{Engine::PreferencesStore::OpenInMemory()};
    GameData::AssetLoad<Content::Game> game;
    Engine::Runtime runtime;
};

}  // namespace

// The two sides are written only on success; after a false return width and height still hold what
// the caller put there.
bool ParseScreenSize(const std::string& text, int& width, int& height, std::string& error) {
    // A side's digits; a number too long to read counts as too large.
    const auto side = [](std::string_view digits) -> std::optional<long long> {
        long long value = 0;
        auto [end, status] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // from_chars accepts a minus sign and stops quietly at the first character that is no
        // digit, so both are tested here: "-5" and "720p" are refused, the latter because reading
        // ends at the p.
        if (digits.empty() || digits.front() == '-' || end != digits.data() + digits.size()) {
            return std::nullopt;
        }
        // An overflow leaves value at 0. Returning the largest number instead leads to the message
        // about the allowed range, not the one about the form.
        if (status == std::errc::result_out_of_range) return LLONG_MAX;
        return value;
    };
    // For "1280x720" x is 4, giving "1280" and "720". Without an x the height is missing; with
    // two, as in "1x2x3", the second part "2x3" is not a number, and both are refused.
    const size_t x = text.find('x');
    const std::optional<long long> w = side(std::string_view(text).substr(0, x));
    const std::optional<long long> h =
        x == std::string::npos ? std::nullopt : side(std::string_view(text).substr(x + 1));
    if (!w || !h) {
        error = fmt::format("--size must be WxH, e.g. 1280x720, got '{}'", text);
        return false;
    }
    if (*w < 1 || *w > MaximumSide || *h < 1 || *h > MaximumSide) {
        error = fmt::format("--size must be WxH with each side 1 to {} pixels, got '{}'",
                            MaximumSide, text);
        return false;
    }
    // The range check above makes the narrowing to int lossless.
    width = int(*w);
    height = int(*h);
    return true;
}

std::string HudJson(const std::vector<Engine::HudEntry>& entries) {
    // Made an array explicitly, so that a frame without entries gives an empty list and not null.
    nlohmann::ordered_json widgets = nlohmann::ordered_json::array();
    // Whole pixels: a box is read by eye and by tests, not to a hundredth.
    const auto pixels = [](float value) { return std::lround(value); };
    for (const Engine::HudEntry& entry : entries) {
        widgets.push_back({{"kind", entry.kind},
                           {"name", entry.name},
                           {"text", entry.text},
                           {"x", pixels(entry.topLeft.x)},
                           {"y", pixels(entry.topLeft.y)},
                           {"w", pixels(entry.size.x)},
                           {"h", pixels(entry.size.y)}});
    }
    // Replaced, not refused: a text with a broken byte must not lose the whole file.
    return nlohmann::ordered_json{{"widgets", widgets}}.dump(
               1, '\t', false, nlohmann::ordered_json::error_handler_t::replace) +
           "\n";
}

ScreenshotOutcome TakeScreenshot(const ScreenshotRequest& request,
                                 const std::filesystem::path& assetsFolder) {
    if (request.mode != "hide" && request.mode != "seek") {
        return Refused(fmt::format("unknown mode '{}' (hide or seek)", request.mode));
    }
    // NaN would pass both comparisons, as each is false for it, and must be caught by isfinite.
    if (!std::isfinite(request.atSeconds) || request.atSeconds < 0 ||
        request.atSeconds > MaximumSeconds) {
        return Refused(fmt::format("--at must be a time in seconds, 0 to {}", MaximumSeconds));
    }
    if (request.width < 1 || request.height < 1 || request.width > MaximumSide ||
        request.height > MaximumSide) {
        return Refused(fmt::format("the size must be 1..{} pixels a side", MaximumSide));
    }
    if (request.out.empty() || !CanWrite(request.out)) {
        return Refused(fmt::format("cannot write '{}'", request.out.string()));
    }
    if (!request.hud.empty() && !CanWrite(request.hud)) {
        return Refused(fmt::format("cannot write '{}'", request.hud.string()));
    }

    // Declared before the drawer, so the drawer is destroyed first, while the runtime and the
    // assets are still alive.
    HeadlessRun run(request.seed);
    // Set before the start, so objects made while the game comes up already see the requested
    // size.
    Engine::Screen::SetSize(request.width, request.height);
    run.game = Content::Game::Start(run.runtime, assetsFolder);
    if (!run.game.Ok()) {
        return Failed(fmt::format("the assets have errors: {}",
                                  run.game.errors.empty() ? "" : run.game.errors.front()));
    }
    const Content::GameAssets& assets = run.game.asset->Assets();
    const LevelOrganization::LevelSO* level = assets.catalogue->FindLevel(request.levelId);
    if (!level) {
        // The ids are joined with commas for the message, so a mistyped level shows which ones
        // there are.
        std::string known;
        for (const Content::LevelPlan& plan : assets.levels) {
            known += (known.empty() ? "" : ", ") + plan.id;
        }
        return Refused(fmt::format("unknown level '{}' (the levels: {})", request.levelId, known));
    }
    run.runtime.RunFrames(2);  // the lobby loads, then listens
    std::string error;
    if (!Play(request, *level, run.runtime, error)) return Refused(error);

    // Asked for only after the play: a level that does not start is reported even on a machine
    // without OpenGL. The drawer made next needs this context current.
    Engine::OffscreenGlContext* context = OffscreenContext(request.width, request.height, error);
    if (!context) return Failed("no offscreen OpenGL context: " + error);
    std::unique_ptr<GameFrameDrawer> drawer = MakeGameFrameDrawer(&assets, error);
    if (!drawer) return Failed("cannot draw: " + error);
    drawer->Draw(request.width, request.height);
    const Engine::RgbaImage image = context->ReadPixels();
    if (!Engine::WritePng(image, request.out, error)) return Refused(error);
    std::string written = request.out.string();
    if (!request.hud.empty()) {
        // The PNG is already on disk at this point; a failure here changes the outcome but does
        // not take the picture back.
        if (std::optional<std::string> problem = Engine::WriteDataFile(request.hud, HudJson(drawer->Hud()))) {
            return Refused(fmt::format("cannot write '{}': {}", request.hud.string(), *problem));
        }
        written += " and " + request.hud.string();
    }
    return {.exitCode = 0,
            .message = fmt::format("{}: {} x {}, {} at {} s", written, request.width,
                                   request.height, request.levelId, request.atSeconds)};
}

}  // namespace Shadehold::Desktop
