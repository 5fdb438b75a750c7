#include "content/simulation/simulate_cli.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "content/game/game_assets.h"
#include "content/simulation/batch_runner.h"
#include "content/simulation/level_run.h"
#include "content/simulation/option_checks.h"
#include "content/simulation/record_files.h"
#include "content/simulation/report_page.h"
#include "content/simulation/run_record.h"
#include "content/simulation/run_set.h"
#include "content/simulation/run_summary.h"
#include "engine/core/log.h"
#include "game/level_flow/level_catalogue.h"

namespace Shadehold::Simulation {
namespace {

namespace fs = std::filesystem;

// The parsed options; filled in by CLI11.
struct SimulateOptions {
    std::vector<std::string> levelIds;
    bool allLevels = false;
    std::string mode = "both";
    uint64_t seed = 1;
    int runs = 1;
    std::vector<double> skills{1};
    int jobs = 0;  // 0: every core
    std::string dataDir;
    std::string assetsDir;
    bool json = false;
    std::string shard;
    std::vector<std::string> summarize;
    std::string report;
    bool levelsJson = false;
};

fs::path AssetsFolder(const std::string& option) {
    if (!option.empty()) return option;
    std::error_code ignored;
    if (fs::is_directory(SHADEHOLD_ASSETS_DIR, ignored)) return SHADEHOLD_ASSETS_DIR;
    return "assets";
}

// Loads the assets, or prints why not.
std::unique_ptr<Content::GameAssets> LoadAssets(const fs::path& folder) {
    GameData::AssetLoad<Content::GameAssets> assets = Content::LoadGameAssets(folder);
    if (!assets.Ok()) {
        fmt::print(stderr, "the assets in {} do not load:\n", folder.string());
        for (const std::string& error : assets.errors) fmt::print(stderr, "  {}\n", error);
    }
    return std::move(assets.asset);
}

int ListLevels(const SimulateOptions& options) {
    std::unique_ptr<Content::GameAssets> assets = LoadAssets(AssetsFolder(options.assetsDir));
    if (!assets) return 1;
    if (!options.levelsJson) {
        fmt::print("{:<10} {:<12} {:<12} {:>9} {:>5} {:>6}\n", "chapter", "level", "scene",
                   "size m", "tasks", "spawns");
    }
    for (const auto& chapter : assets->catalogue->Chapters()) {
        for (const LevelOrganization::LevelSO* level : chapter->Levels()) {
            const Content::LevelPlan* plan = nullptr;
            for (const Content::LevelPlan& each : assets->levels) {
                if (each.id == level->ID()) plan = &each;
            }
            if (!plan) continue;
            if (!options.levelsJson) {
                fmt::print("{:<10} {:<12} {:<12} {:>4.0f}x{:<4.0f} {:>5} {:>6}\n", chapter->ID(),
                           level->ID(), level->SceneName(), plan->Width(), plan->Depth(),
                           plan->tasks.size(), plan->survivorSpawns.size());
                continue;
            }
            nlohmann::ordered_json line;
            line["chapter"] = chapter->ID();
            line["level_id"] = level->ID();
            line["scene"] = level->SceneName();
            // Sizes are floats; rounded to the millimetre they print as the file wrote them.
            line["width_m"] = ThreeDecimals(plan->Width());
            line["depth_m"] = ThreeDecimals(plan->Depth());
            line["tasks"] = plan->tasks.size();
            line["spawns"] = plan->survivorSpawns.size();
            fmt::print("{}\n", line.dump());
        }
    }
    return 0;
}

// A wrong command line; what fails while running exits 1.
constexpr int UsageError = 2;

// Each level's chapter, counted from 1, for the report's goal bands.
std::map<std::string, int> ChapterOfLevels(const Content::GameAssets& assets) {
    std::map<std::string, int> chapterOf;
    int chapter = 0;
    for (const auto& each : assets.catalogue->Chapters()) {
        ++chapter;
        for (const LevelOrganization::LevelSO* level : each->Levels()) {
            chapterOf[level->ID()] = chapter;
        }
    }
    return chapterOf;
}

bool WriteReport(const std::string& file, const std::vector<RunRecord>& records,
                 const std::map<std::string, int>& chapterOf) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << ReportPage(records, chapterOf);
    out.close();  // a full disk shows only once the last bytes are written
    if (!out) fmt::print(stderr, "{}: cannot be written\n", file);
    return bool(out);
}

// The levels asked for, checked against the catalogue; empty after printing why not.
std::vector<std::string> ChosenLevels(const SimulateOptions& options,
                                      const Content::GameAssets& assets) {
    std::vector<std::string> levels;
    if (options.allLevels) {
        for (const auto& chapter : assets.catalogue->Chapters()) {
            for (const LevelOrganization::LevelSO* level : chapter->Levels()) {
                levels.push_back(level->ID());
            }
        }
        return levels;
    }
    for (const std::string& id : options.levelIds) {
        if (!assets.catalogue->FindLevel(id)) {
            fmt::print(stderr, "no level \"{}\" in the catalogue (see `shadehold levels`)\n", id);
            return {};
        }
        levels.push_back(id);
    }
    if (levels.empty()) fmt::print(stderr, "simulate needs --level ID or --all\n");
    return levels;
}

int Simulate(const SimulateOptions& options, const std::string& mainDataDir) {
    std::vector<RunRecord> records;
    if (!options.summarize.empty()) {
        RecordFiles read = ReadRecordFiles(options.summarize);
        for (const std::string& error : read.errors) fmt::print(stderr, "{}\n", error);
        fmt::print("{}", FormatTable(Summarize(read.records)));
        if (!options.report.empty()) {
            // The bands need the catalogue; without it the report still shows the runs.
            std::unique_ptr<Content::GameAssets> assets =
                LoadAssets(AssetsFolder(options.assetsDir));
            if (!WriteReport(options.report, read.records,
                             assets ? ChapterOfLevels(*assets) : std::map<std::string, int>{})) {
                return 1;
            }
        }
        return read.errors.empty() ? 0 : 1;
    }
    Shard shard;
    if (!options.shard.empty()) {
        std::string error;
        const std::optional<Shard> parsed = ParseShard(options.shard, error);
        if (!parsed) {
            fmt::print(stderr, "{}\n", error);
            return UsageError;
        }
        shard = *parsed;
    }
    const std::string dataDir = options.dataDir.empty() ? mainDataDir : options.dataDir;
    std::error_code failed;
    if (!dataDir.empty() && !fs::is_directory(dataDir, failed)) {
        fmt::print(stderr, "no saved game folder {}\n", dataDir);
        return UsageError;
    }
    const fs::path assetsFolder = AssetsFolder(options.assetsDir);
    std::vector<std::string> levels;
    std::map<std::string, int> chapterOf;
    {
        // Only the catalogue is needed here; the runs load everything in their own process.
        std::unique_ptr<Content::GameAssets> assets = LoadAssets(assetsFolder);
        if (!assets) return 1;
        levels = ChosenLevels(options, *assets);
        chapterOf = ChapterOfLevels(*assets);
    }
    if (levels.empty()) return UsageError;
    RunSetDef set{.levels = levels,
                  .skills = options.skills,
                  .firstSeed = options.seed,
                  .runs = options.runs};
    if (options.mode != "seek") set.modes.push_back(RunMode::Hide);
    if (options.mode != "hide") set.modes.push_back(RunMode::Seek);
    // Only this shard's runs are made: a slice of a huge batch costs no more than its runs.
    const std::vector<RunSpec> runs = BuildRunSet(set, shard);
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    // The runs' own chatter stays out of the table.
    Engine::Log::SetPrintLevel(Engine::LogLevel::Error);
    records = RunBatch(runs, {.assets = assetsFolder,
                              .dataFolder = dataDir,
                              .jobs = options.jobs > 0 ? options.jobs : cores,
                              .onProgress = TerminalProgress(runs.size())});

    bool ok = true;
    std::set<std::string> errors;
    for (const RunRecord& r : records) {
        if (!r.error.empty()) errors.insert(r.error);
        if (r.stuck) {
            fmt::print(stderr, "stuck: {} {} seed {} skill {} reached no finish in {} frames\n",
                       r.levelId, r.mode, r.seed, r.skill, r.frames);
        }
        ok = ok && r.error.empty() && !r.stuck;
    }
    for (const std::string& error : errors) fmt::print(stderr, "{}\n", error);
    if (options.json) {
        for (const RunRecord& r : records) fmt::print("{}\n", ToJsonLine(r));
    } else {
        fmt::print("{}", FormatTable(Summarize(records)));
    }
    if (!options.report.empty() && !WriteReport(options.report, records, chapterOf)) return 1;
    return ok ? 0 : 1;
}

}  // namespace

void AddSimulateCommands(CLI::App& app, const std::string& mainDataDir) {
    // Shared by both commands' callbacks, which outlive this call.
    auto options = std::make_shared<SimulateOptions>();
    SimulateOptions& c = *options;
    CLI::App& s = *app.add_subcommand(
        "simulate",
        "Play level runs headless with the autopilot and print a table per level and mode "
        "(or JSON Lines); --summarize merges earlier JSON Lines files instead");
    s.add_option("--level", c.levelIds, "Level ID to play (repeatable)");
    s.add_flag("--all", c.allLevels, "Play every level of the catalogue");
    s.add_option("--mode", c.mode, "hide, seek or both")
        ->check(CLI::IsMember({"hide", "seek", "both"}))
        ->capture_default_str();
    s.add_option("--seed", c.seed, "First seed, 0 to 2^64 - 1; the runs take seed, seed + 1, ...")
        ->check(SeedNumber())
        ->capture_default_str();
    s.add_option("--runs", c.runs, "Seeds per level, mode and skill")
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
    s.add_option("--skill", c.skills, "Autopilot skill(s), 0 to 1")
        ->check(NumberInRange(0, 1))
        ->capture_default_str();
    s.add_option("--jobs", c.jobs, "Runs at once (default: every core)")
        ->check(CLI::Range(1, 4096));
    s.add_option("--data-dir", c.dataDir,
                 "Saved game each run starts from, copied per run (default: a fresh one)");
    s.add_option("--assets", c.assetsDir, "Assets folder (default: the built-in one)")
        ->check(ExistingFolder());
    s.add_flag("--json", c.json, "One JSON object per run and line instead of the table");
    s.add_option("--shard", c.shard, "Play only slice K of N of the run set (K/N, 1 <= K <= N)");
    s.add_option("--summarize", c.summarize, "Merge these JSON Lines files into the table")
        ->check(CLI::ExistingFile);
    s.add_option("--report", c.report, "Also write a self-contained HTML report here");
    s.callback(
        [options, &mainDataDir] { throw CLI::RuntimeError(Simulate(*options, mainDataDir)); });

    CLI::App& levels = *app.add_subcommand(
        "levels", "List the catalogue: chapter, level, scene, size, task and spawn counts");
    levels.add_flag("--json", c.levelsJson, "One JSON object per level and line");
    levels.add_option("--assets", c.assetsDir, "Assets folder (default: the built-in one)")
        ->check(ExistingFolder());
    levels.callback([options] { throw CLI::RuntimeError(ListLevels(*options)); });
}

}  // namespace Shadehold::Simulation
