// The shadehold executable.

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "app/asset_kinds.h"
#include "app/suggestion.h"
#include "content/desktop/audio_recording.h"
#include "content/desktop/desktop_game.h"
#include "content/desktop/screenshot.h"
#include "content/simulation/batch_runner.h"
#include "content/simulation/option_checks.h"
#include "content/simulation/run_set.h"
#include "content/simulation/run_summary.h"
#include "content/simulation/simulate_cli.h"
#include "content/template_demo/template_demo.h"
#include "engine/core/log.h"
#include "engine/storage/assets_folder.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/preferences.h"
#include "game/game_data/game_data_storage.h"

namespace fs = std::filesystem;

namespace {

// Shared by check-assets, screenshot and record-audio. The game itself takes no --assets, so it
// passes an empty string to AssetsFolder.
constexpr const char* AssetsHelp =
    "Assets folder (default: $SHADEHOLD_ASSETS_DIR, else the one installed beside the executable)";

// --assets, else $SHADEHOLD_ASSETS_DIR, else the installed tree's beside the executable, else
// the source tree's.
fs::path AssetsFolder(const std::string& option) {
    return Engine::AssetsFolder(option);
}

// Prints one line per asset kind and every error; true when every kind loaded.
bool CheckAssets(const fs::path& folder) {
    // The overload with an error code does not throw, so a path that cannot be examined is
    // reported like a missing folder.
    std::error_code failed;
    if (!fs::is_directory(folder, failed)) {
        fmt::print(stderr, "assets: no such folder {}\n", folder.string());
        return false;
    }
    // A failed kind clears this but does not end the loop, so one run reports the problems of
    // every kind.
    bool ok = true;
    for (const auto& kind : Shadehold::App::AssetKinds()) {
        Shadehold::App::AssetCheck check = kind.check(folder);
        if (check.Ok()) {
            fmt::print("{}: {}\n", kind.name, check.summary);
            continue;
        }
        ok = false;
        // The line per kind goes to standard output and the details to standard error, so the two
        // can be redirected apart.
        fmt::print("{}: FAILED ({} error{})\n", kind.name, check.errors.size(),
                   check.errors.size() == 1 ? "" : "s");
        for (const std::string& error : check.errors) fmt::print(stderr, "  {}\n", error);
    }
    return ok;
}

// Without a window the game shows what it does instead: the autopilot plays the first level
// once in each mode, headless, on a fresh saved game, and the table says how it went.
int PlayFirstLevelHeadless(const fs::path& assets) {
    namespace Sim = Shadehold::Simulation;
    std::fputs("\nThe autopilot plays the first level in both modes, headless:\n", stdout);
    std::fflush(stdout);  // the runs are forked: nothing buffered may be printed twice
    // Set before RunBatch so that the forked runs inherit it; the level is not put back
    // afterwards.
    Engine::Log::SetPrintLevel(Engine::LogLevel::Error);
    const std::vector<Sim::RunSpec> runs = Sim::BuildRunSet(
        {.levels = {"level_01"}, .modes = {Sim::RunMode::Hide, Sim::RunMode::Seek}});
    const std::vector<Sim::RunRecord> records = Sim::RunBatch(runs, {.assets = assets, .jobs = 2});
    fmt::print("{}", Sim::FormatTable(Sim::Summarize(records)));
    // The exit code does not depend on the records: how the runs went is told by the table alone.
    return 0;
}

// A usage error: the command line is wrong. What fails while running exits 1.
constexpr int UsageError = 2;

// After a command line with a word nothing takes: the known name nearest to such a word.
void SuggestNearest(const CLI::App& app) {
    // Reads the state the failed parse left behind: once a subcommand was recognised, its options
    // are candidates and the other subcommands' names are not.
    const std::vector<std::string> known = Shadehold::App::AcceptedNames(app);
    // CLI11 keeps the words last first; the first one typed is named.
    const std::vector<std::string> words = app.remaining(true);
    // A word with no near name is passed over, and the first one that has a suggestion ends the
    // search. For example "check-asets" is one insertion from "check-assets", well inside
    // NearestName's limits.
    for (const std::string& word : std::vector<std::string>(words.rbegin(), words.rend())) {
        if (std::optional<std::string> nearest = Shadehold::App::NearestName(word, known)) {
            fmt::print(stderr, "shadehold: \"{}\": did you mean \"{}\"?\n", word, *nearest);
            return;
        }
    }
}

// Whether everything printed reached the output: a full disk or device shows only here,
// when the last of it is flushed.
bool OutputWritten() {
    // Both tests are needed: the flush reports a failure in what was still buffered, and the
    // stream's error flag remembers a write that failed earlier.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    std::fprintf(stderr, "shadehold: cannot write the output: %s\n", std::strerror(errno));
    return false;
}

// Declares the options, parses, then runs the branch of the subcommand given, or the game if there
// was none. CLI11 writes the parsed values into the local variables bound below, so these must
// stay alive until the parse is over and hold nothing but their defaults before it. Returns 0 on
// success, UsageError for a wrong command line, and otherwise the code of what ran.
int RunCommandLine(int argc, char** argv) {
    CLI::App app{
        "Shadehold: a first-person horror hide-and-seek game.\n"
        "Without a subcommand shadehold opens the game's window; on a machine without a\n"
        "display it says so, prints its status (version, data folder, assets) and lets the\n"
        "autopilot play the first level in both modes."};
    app.set_version_flag("--version", std::string("shadehold ") + SHADEHOLD_VERSION);
    // The program's own options may stand after a subcommand too; the subcommands made
    // below inherit this.
    app.fallthrough();
    // None given means the game itself. The upper limit of one is what lets the branches after the
    // parse test the subcommands one by one in any order.
    app.require_subcommand(0, 1);
    std::string dataDir;
    app.add_option("--data-dir", dataDir,
                   "Folder of the saved data (default: $SHADEHOLD_DATA_DIR, else "
                   "$XDG_DATA_HOME/shadehold, else ~/.local/share/shadehold)");
    // One variable serves three subcommands, which is possible because only one of them can be
    // given. It stays empty when --assets is left out, and AssetsFolder then falls back to its
    // defaults.
    std::string assetsDir;
    CLI::App* checkAssets = app.add_subcommand(
        "check-assets", "Load and validate every data asset; exit non-zero on any error");
    checkAssets->add_option("--assets", assetsDir, AssetsHelp)
        ->check(Shadehold::Simulation::ExistingFolder());
    Shadehold::Desktop::ScreenshotRequest shot;
    // Kept as text during the parse; ParseScreenSize splits it into the request's width and height
    // afterwards, so a malformed size is reported there and not by CLI11.
    std::string size = "1280x720";
    CLI::App* screenshot = app.add_subcommand(
        "screenshot", "Play a run headless to a moment and write that frame as a PNG file");
    screenshot->add_option("--level", shot.levelId, "Level id, e.g. level_01")->required();
    screenshot->add_option("--mode", shot.mode, "hide or seek")->capture_default_str();
    screenshot->add_option("--seed", shot.seed, "Seed of the run, 0 to 2^64 - 1")
        ->check(Shadehold::Simulation::SeedNumber())
        ->capture_default_str();
    screenshot->add_option("--at", shot.atSeconds, "Seconds after the level's start request")
        ->required();
    screenshot->add_option("--out", shot.out, "PNG file to write")->required();
    screenshot->add_option("--hud", shot.hud,
                           "Also write every visible widget and name over the world as JSON");
    screenshot
        ->add_option("--size", size,
                     fmt::format("Frame size WxH, each side 1 to {} pixels",
                                 Shadehold::Desktop::MaximumScreenSide))
        ->capture_default_str();
    screenshot->add_option("--assets", assetsDir, AssetsHelp)
        ->check(Shadehold::Simulation::ExistingFolder());
    Shadehold::Desktop::AudioRecordingRequest recording;
    // Parsed into a plain number first and copied to the request only if the option was given.
    // Zero is a valid skill, so the value alone cannot tell "skill 0" from "no autopilot".
    double recordingSkill = 0;
    CLI::App* recordAudio = app.add_subcommand(
        "record-audio",
        "Play a run headless and write the mix the window would play as a 48 kHz stereo "
        "16-bit WAV file");
    recordAudio->add_option("--level", recording.levelId, "Level id, e.g. level_01")->required();
    recordAudio->add_option("--mode", recording.mode, "hide or seek")->capture_default_str();
    recordAudio->add_option("--seed", recording.seed, "Seed of the run, 0 to 2^64 - 1")
        ->check(Shadehold::Simulation::SeedNumber())
        ->capture_default_str();
    recordAudio
        ->add_option("--seconds", recording.seconds,
                     "Seconds of sound from the level's start request")
        ->required();
    recordAudio->add_option("--out", recording.out, "WAV file to write")->required();
    // The option is kept so that its count can be asked after the parse.
    CLI::Option* skillOption =
        recordAudio
            ->add_option("--skill", recordingSkill,
                         "The autopilot plays at this skill, 0 to 1 (default: the player "
                         "stands still)")
            ->check(Shadehold::Simulation::NumberInRange(0, 1));
    recordAudio->add_option("--assets", assetsDir, AssetsHelp)
        ->check(Shadehold::Simulation::ExistingFolder());
    // Filled by options of the program itself, but read only when the game's window is opened at
    // the end of this function.
    Engine::AdNetworkOverride ads;
    app.add_option("--ads-fill", ads.fillRate,
                   "Share of ad loads the simulated ad network fills, 0 to 1 (default: the "
                   "ads settings)")
        ->check(Shadehold::Simulation::NumberInRange(0, 1));
    app.add_option("--ads-latency", ads.latencySeconds,
                   "Seconds the simulated ad network takes to load an ad (default: the ads "
                   "settings)");
    bool openedFromNotification = false;
    app.add_flag("--opened-from-notification", openedFromNotification,
                 "The game was started by a tap on one of its reminder notifications");
    CLI::App* templateDemo =
        app.add_subcommand("template-demo",
                           "The framework template's one-screen demo: in the window when there "
                           "is a display, else played headless by a scripted finger");
    // Used only when the demo plays headless; the window is opened without it.
    uint64_t demoSeed = 1;
    templateDemo->add_option("--seed", demoSeed, "Seed of the headless play, 0 to 2^64 - 1")
        ->check(Shadehold::Simulation::SeedNumber())
        ->capture_default_str();
    // Has to come before the parse, which is when these commands run, and after the fallthrough
    // setting, which they inherit.
    Shadehold::Simulation::AddSimulateCommands(app, dataDir);
    try {
        // RuntimeError derives from ParseError, so its handler must stand first. In the other
        // order a simulate run that ended with code 1 would come out as a usage error, 2.
        app.parse(argc, argv);
    } catch (const CLI::RuntimeError& e) {
        // A command that ran in its own callback (simulate, levels) ends with its code.
        return e.get_exit_code();
    } catch (const CLI::ParseError& e) {
        // Help and version exit 0; a wrong command line exits 2.
        if (app.exit(e) == 0) return 0;
        // Only this error means that words were left over. Others, such as a missing required
        // option, have no word to correct. CLI11's own message has been printed by exit() already,
        // so the suggestion follows it.
        if (dynamic_cast<const CLI::ExtrasError*>(&e)) SuggestNearest(app);
        return UsageError;
    }

    if (checkAssets->parsed()) return CheckAssets(AssetsFolder(assetsDir)) ? 0 : 1;
    if (screenshot->parsed()) {
        std::string wrongSize;
        if (!Shadehold::Desktop::ParseScreenSize(size, shot.width, shot.height, wrongSize)) {
            fmt::print(stderr, "shadehold screenshot: {}\n", wrongSize);
            return UsageError;
        }
        const Shadehold::Desktop::ScreenshotOutcome outcome =
            Shadehold::Desktop::TakeScreenshot(shot, AssetsFolder(assetsDir));
        // A failure goes to standard error with the command's name in front; a success prints the
        // bare message to standard output.
        fmt::print(outcome.exitCode == 0 ? stdout : stderr, "{}{}\n",
                   outcome.exitCode == 0 ? "" : "shadehold screenshot: ", outcome.message);
        return outcome.exitCode;
    }

    if (recordAudio->parsed()) {
        if (skillOption->count() > 0) recording.skill = recordingSkill;
        const Shadehold::Desktop::AudioRecordingOutcome outcome =
            Shadehold::Desktop::RecordAudio(recording, AssetsFolder(assetsDir));
        fmt::print(outcome.exitCode == 0 ? stdout : stderr, "{}{}\n",
                   outcome.exitCode == 0 ? "" : "shadehold record-audio: ", outcome.message);
        return outcome.exitCode;
    }

    if (templateDemo->parsed()) {
        // Its own saved data, in memory: the demo's "Level" must not be the game's.
        Engine::PreferencesScope demoData;
        std::string noWindow;
        // A null window is not an error: noWindow then holds the reason, and the demo goes on
        // without a display.
        if (auto window = Shadehold::Desktop::DesktopGame::Open({.templateDemo = true}, noWindow))
            return window->Run();
        fmt::print("shadehold: {}: the demo plays headless\n", noWindow);
        return Shadehold::Content::TemplateDemo::RunTemplateDemo({.seed = demoSeed});
    }

    const fs::path dataFolder = Engine::ResolveDataFolder(dataDir);
    auto store = Engine::PreferencesStore::OpenInFolder(dataFolder);
    // Only the raw pointer is registered and the store stays owned here, so both ways out below
    // unregister it before this function destroys it.
    Engine::Preferences::Register(store.get());
    std::string noWindow;
    if (auto desktop =
            Shadehold::Desktop::DesktopGame::Open({.assetsFolder = AssetsFolder(assetsDir),
                                                   .dataFolder = dataFolder,
                                                   .openedFromNotification = openedFromNotification,
                                                   .ads = ads},
                                                  noWindow)) {
        // The code is held in a variable so that the store is still registered for the whole run
        // and is unregistered before returning.
        const int code = desktop->Run();
        Engine::Preferences::Register(nullptr);
        return code;
    }
    // From here on there is no window: print the status, check the assets, and play only if all of
    // them loaded.
    fmt::print("shadehold: {}: the game window cannot open here\n", noWindow);
    fmt::print("shadehold {}\n", SHADEHOLD_VERSION);
    fmt::print("{}\n", Shadehold::GameData::GameDataStorage::SavedDataStatus());
    fs::path assets = AssetsFolder(assetsDir);
    fmt::print("assets: {}\n", assets.string());
    bool ok = CheckAssets(assets);
    // Done before the headless runs, so they start without the player's store registered, and
    // before either return below.
    Engine::Preferences::Register(nullptr);
    if (!ok) {
        std::fputs("The assets have errors: the game cannot start.\n", stdout);
        return 1;
    }
    return PlayFirstLevelHeadless(assets);
}

}  // namespace

int main(int argc, char** argv) {
    int code = 1;
    try {
        code = RunCommandLine(argc, argv);
    } catch (const std::system_error& e) {
        // How fmt reports a write that failed.
        std::fprintf(stderr, "shadehold: %s\n", e.what());
        return 1;
    }
    // An unwritten output turns a success into 1 but keeps a failure's own code: a usage error
    // still exits 2.
    if (!OutputWritten()) return code != 0 ? code : 1;
    return code;
}
