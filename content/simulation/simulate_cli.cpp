/*
 * Carries out the `simulate` and `levels` subcommands: CLI11 fills one shared SimulateOptions and
 * a callback turns it into an exit code. Playing picks the shard and the levels, expands them into
 * runs, leaves out those already on file when resuming, and plays the rest. Merging reads record
 * files instead, and refuses them when runs repeat or builds differ. Both paths build the batch
 * with BatchOf, so the search for missing runs expects the same set that playing makes. Results go
 * to stdout and complaints to stderr, so the output can be piped.
 */
#include "content/simulation/simulate_cli.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>

#include "content/game/game_assets.h"
#include "content/simulation/batch_checks.h"
#include "content/simulation/batch_progress.h"
#include "content/simulation/batch_runner.h"
#include "content/simulation/build_provenance.h"
#include "content/simulation/cpu_budget.h"
#include "content/simulation/level_run.h"
#include "content/simulation/option_checks.h"
#include "content/simulation/record_files.h"
#include "content/simulation/record_output.h"
#include "content/simulation/report_page.h"
#include "content/simulation/run_record.h"
#include "content/simulation/run_set.h"
#include "content/simulation/run_summary.h"
#include "content/simulation/scheduler_shard.h"
#include "engine/core/log.h"
#include "engine/storage/assets_folder.h"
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
    // Empty means the main program's data folder, which Simulate fills in; that one may be empty
    // too, and then no folder is checked.
    std::string dataDir;
    std::string assetsDir;
    bool json = false;
    // Empty for the whole batch, "K/N", or "auto"; ChosenShard tells them apart.
    std::string shard;
    int shards = 0;  // 0: not given
    std::string out;
    bool resume = false;
    std::vector<std::string> summarize;
    std::string report;
    // The --json of `levels`, kept apart from `json` because the two subcommands share this
    // struct.
    bool levelsJson = false;
};

fs::path AssetsFolder(const std::string& option) {
    return Engine::AssetsFolder(option);
}

// Loads the assets, or prints why not.
std::unique_ptr<Content::GameAssets> LoadAssets(const fs::path& folder) {
    GameData::AssetLoad<Content::GameAssets> assets = Content::LoadGameAssets(folder);
    if (!assets.Ok()) {
        fmt::print(stderr, "the assets in {} do not load:\n", folder.string());
        for (const std::string& error : assets.errors) fmt::print(stderr, "  {}\n", error);
    }
    // Callers test the returned pointer for null; the messages have been printed by then, so they
    // add none of their own.
    return std::move(assets.asset);
}

int ListLevels(const SimulateOptions& options) {
    std::unique_ptr<Content::GameAssets> assets = LoadAssets(AssetsFolder(options.assetsDir));
    if (!assets) return 1;
    // The header belongs to the text form only: with --json each line of stdout must parse as an
    // object by itself.
    if (!options.levelsJson) {
        fmt::print("{:<10} {:<12} {:<12} {:>9} {:>5} {:>6}\n", "chapter", "level", "scene",
                   "size m", "tasks", "spawns");
    }
    for (const auto& chapter : assets->catalogue->Chapters()) {
        for (const LevelOrganization::LevelSO* level : chapter->Levels()) {
            // The catalogue gives the order and the chapter, the plan gives the size and the
            // counts; they are joined by level ID. The pointer reaches into `assets->levels`, so
            // `assets` must stay alive through the loop.
            const Content::LevelPlan* plan = nullptr;
            for (const Content::LevelPlan& each : assets->levels) {
                if (each.id == level->ID()) plan = &each;
            }
            // A catalogue level without a plan has no size or counts to show, so it is left out of
            // the list and does not change the exit code.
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
        // Counted up before the levels are entered, so those of the first chapter get 1. A chapter
        // without levels still takes its number.
        ++chapter;
        for (const LevelOrganization::LevelSO* level : each->Levels()) {
            chapterOf[level->ID()] = chapter;
        }
    }
    return chapterOf;
}

bool WriteReport(const std::string& file, const std::vector<RunRecord>& records,
                 const std::map<std::string, int>& chapterOf) {
    // Replaces an earlier report. Binary mode keeps the page's line ends the same on every
    // platform.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << ReportPage(records, chapterOf);
    out.close();  // a full disk shows only once the last bytes are written
    // The stream keeps its error state, so this one test covers a file that did not open, a failed
    // write and a failed close.
    if (!out) fmt::print(stderr, "{}: cannot be written\n", file);
    return bool(out);
}

// The levels asked for, checked against the catalogue; empty after printing why not.
std::vector<std::string> ChosenLevels(const SimulateOptions& options,
                                      const Content::GameAssets& assets) {
    std::vector<std::string> levels;
    // --all wins over --level: the IDs given are then neither checked nor used. Levels come in
    // catalogue order here, in command-line order below.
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
            // One unknown ID empties the whole list. Callers take an empty list as a usage error,
            // so a mistyped ID stops the batch instead of making it smaller.
            return {};
        }
        levels.push_back(id);
    }
    if (levels.empty()) fmt::print(stderr, "simulate needs --level ID or --all\n");
    return levels;
}

// Whether the command line names a batch (its levels): --summarize then checks it is whole.
bool NamesABatch(const SimulateOptions& options) {
    return options.allLevels || !options.levelIds.empty();
}

RunSetDef BatchOf(const SimulateOptions& options, std::vector<std::string> levels) {
    RunSetDef set{.levels = std::move(levels),
                  .skills = options.skills,
                  .firstSeed = options.seed,
                  .runs = options.runs};
    // Each test rules out only the opposite mode, so "both" passes the two and gives Hide, then
    // Seek. That order is part of a run's position, and so of which shard plays it.
    if (options.mode != "seek") set.modes.push_back(RunMode::Hide);
    if (options.mode != "hide") set.modes.push_back(RunMode::Seek);
    return set;
}

nlohmann::ordered_json BuildJson(const Provenance& build) {
    nlohmann::ordered_json json;
    // The keys and their order come from ProvenanceFields, so a field added to that table shows up
    // here without a change.
    for (const ProvenanceField& field : ProvenanceFields) json[field.key] = build.*field.value;
    return json;
}

// The summary as one JSON object: the runs, their build, each group, and the batch's
// missing runs when it was named.
std::string SummaryJson(const std::vector<RunRecord>& records,
                        const std::vector<GroupSummary>& groups,
                        const std::optional<MissingRuns>& missing) {
    nlohmann::ordered_json json;
    json["runs"] = records.size();
    // The first record can speak for all of them because SummarizeFiles has already refused mixed
    // builds. Without records the build is null.
    json["build"] =
        records.empty() ? nlohmann::ordered_json(nullptr) : BuildJson(records.front().build);
    // Made an array at once, so that no groups print as [] and not as null; `first` below is
    // treated the same way.
    json["groups"] = nlohmann::ordered_json::array();
    for (const GroupSummary& g : groups) {
        // Failed runs count neither as wins nor as tries, as in WinRate: 10 runs with 2 failed and
        // 4 won are 4 of 8, a rate of 0.5.
        const Interval interval = WinRateInterval(g.wins, g.runs - g.failed);
        nlohmann::ordered_json group;
        group["level_id"] = g.levelId;
        group["mode"] = g.mode;
        group["skill"] = g.skill;
        group["runs"] = g.runs;
        group["wins"] = g.wins;
        group["win_rate"] = ThreeDecimals(g.WinRate());
        group["win_rate_low"] = ThreeDecimals(interval.low);
        group["win_rate_high"] = ThreeDecimals(interval.high);
        group["stuck"] = g.stuck;
        group["failed"] = g.failed;
        group["mean_play_time_s"] = ThreeDecimals(g.meanPlayTime);
        group["play_time_spread_s"] = ThreeDecimals(g.playTimeSpread);
        group["mean_tasks"] = ThreeDecimals(g.meanTasks);
        group["mean_kills"] = ThreeDecimals(g.meanKills);
        group["key_rate"] = ThreeDecimals(g.keyRate);
        group["mean_coins"] = ThreeDecimals(g.meanCoins);
        json["groups"].push_back(std::move(group));
    }
    // The key is present only when the command line named a batch, so a reader can tell "nothing
    // missing" from "not checked".
    if (missing) {
        nlohmann::ordered_json m;
        m["expected"] = missing->expected;
        m["missing"] = missing->missing;
        m["outside"] = missing->outside;
        m["first"] = nlohmann::ordered_json::array();
        for (const RunSpec& run : missing->first) m["first"].push_back(RunName(run));
        json["missing_runs"] = std::move(m);
    }
    return json.dump() + "\n";
}

// Some faults stop the merge and some only mark it. Duplicates and mixed builds end it without a
// table; unreadable input and missing runs are reported, the table is still printed, and the exit
// code becomes 1.
int SummarizeFiles(const SimulateOptions& options) {
    RecordFiles read = ReadRecordFiles(options.summarize);
    for (const std::string& error : read.errors) fmt::print(stderr, "{}\n", error);
    // Runs counted twice, or numbers of two games added up, would make a wrong table.
    const std::vector<std::string> duplicates = DuplicateRuns(read);
    for (const std::string& duplicate : duplicates) {
        fmt::print(stderr, "simulate --summarize: {}\n", duplicate);
    }
    const std::string mixed = MixedBuilds(read);
    if (!mixed.empty()) fmt::print(stderr, "simulate --summarize: {}\n", mixed);
    // Tested only after both checks have printed, so one call names every reason for the refusal.
    if (!duplicates.empty() || !mixed.empty()) {
        fmt::print(stderr, "simulate --summarize: no summary of these files\n");
        return 1;
    }
    std::unique_ptr<Content::GameAssets> assets;
    // A plain merge needs no assets, so it works where the assets folder is absent.
    if (NamesABatch(options) || !options.report.empty()) {
        // The catalogue for --all and the report's goal bands; the report does without.
        assets = LoadAssets(AssetsFolder(options.assetsDir));
        // A named batch cannot go on without the catalogue, as ChosenLevels checks IDs against it.
        // This return also makes the `*assets` below valid.
        if (!assets && NamesABatch(options)) return 1;
    }
    std::optional<MissingRuns> missing;
    if (NamesABatch(options)) {
        const std::vector<std::string> levels = ChosenLevels(options, *assets);
        if (levels.empty()) return UsageError;
        // The whole batch is expected, whatever --shard says: the files of all shards are meant to
        // be merged together.
        missing = FindMissingRuns(BatchOf(options, levels), read.records);
        if (missing->missing > 0) {
            std::string first;
            for (const RunSpec& run : missing->first) first += "\n  " + RunName(run);
            fmt::print(stderr, "simulate --summarize: {} of the batch's {} runs are missing{}{}\n",
                       missing->missing, missing->expected,
                       missing->missing > missing->first.size() ? ", the first:" : ":", first);
        }
        // Only a notice: these records stay in the table and do not change the exit code.
        if (missing->outside > 0) {
            fmt::print(stderr, "simulate --summarize: {} records are of runs outside the batch\n",
                       missing->outside);
        }
    }
    // Summarize takes its records by value, so its sorting leaves `read.records` as it was for the
    // JSON and the report.
    const std::vector<GroupSummary> groups = Summarize(read.records);
    if (options.json) {
        fmt::print("{}", SummaryJson(read.records, groups, missing));
    } else {
        fmt::print("{}", FormatTable(groups));
    }
    // Without assets the report gets an empty chapter map. A report that cannot be written gives 1
    // even though the summary is already printed.
    if (!options.report.empty() &&
        !WriteReport(options.report, read.records,
                     assets ? ChapterOfLevels(*assets) : std::map<std::string, int>{})) {
        return 1;
    }
    // With no batch named there is nothing to compare with, and that counts as whole.
    const bool whole = !missing || missing->missing == 0;
    return read.errors.empty() && whole ? 0 : 1;
}

// The slice of the batch this process plays: --shard K/N, --shard auto (the scheduler's
// array index), or the whole; empty after printing why not.
std::optional<Shard> ChosenShard(const SimulateOptions& options) {
    std::string error;
    // Starts as slice 1 of 1, which is the whole batch and stays so when neither option is given.
    std::optional<Shard> shard = Shard{};
    // A --shards that would have no effect is refused, since ignoring it would play the whole
    // batch or a different slice from the one meant.
    if (options.shards > 0 && options.shard != "auto") {
        error = "--shards N goes with --shard auto";
        shard.reset();
    } else if (options.shard == "auto") {
        shard = ShardFromScheduler(Engine::SystemEnvironment, options.shards, error);
    } else if (!options.shard.empty()) {
        shard = ParseShard(options.shard, error);
    }
    if (!shard) fmt::print(stderr, "{}\n", error);
    return shard;
}

int Simulate(const SimulateOptions& options, const std::string& mainDataDir) {
    // Merging comes before every other check, so --shard, --out and --resume have no effect with
    // --summarize.
    if (!options.summarize.empty()) return SummarizeFiles(options);
    const std::optional<Shard> shard = ChosenShard(options);
    if (!shard) return UsageError;
    if (options.resume && options.out.empty()) {
        fmt::print(stderr, "--resume goes with --out FILE\n");
        return UsageError;
    }
    const std::string dataDir = options.dataDir.empty() ? mainDataDir : options.dataDir;
    std::error_code failed;
    // The overload with an error code makes a path that cannot be examined count as no folder
    // instead of throwing.
    if (!dataDir.empty() && !fs::is_directory(dataDir, failed)) {
        fmt::print(stderr, "no saved game folder {}\n", dataDir);
        return UsageError;
    }
    const fs::path assetsFolder = AssetsFolder(options.assetsDir);
    // Both are filled with copies, so the loaded assets can be released at the end of the block
    // below, before any run starts.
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
    std::string error;
    // Worked out once, before the output is opened, so the file and every run of this call are
    // given the same build.
    const std::optional<Provenance> build = ThisBuild(assetsFolder, error);
    if (!build) {
        fmt::print(stderr, "{}\n", error);
        return 1;
    }
    // Only this shard's runs are made: a slice of a huge batch costs no more than its runs.
    std::vector<RunSpec> runs = BuildRunSet(BatchOf(options, levels), *shard);

    std::vector<RunRecord> earlier;
    std::unique_ptr<RecordOutput> out;
    if (!options.out.empty()) {
        out = RecordOutput::Open(options.out, options.resume, *build, earlier, error);
        if (!out) {
            fmt::print(stderr, "{}\n", error);
            return 1;
        }
        // The shard is cut first and the finished runs are taken out after. The other way round,
        // positions would shift and the shards would overlap or leave gaps.
        if (options.resume) runs = RunsNotIn(runs, earlier);
    }
    // The runs' own chatter stays out of the table.
    Engine::Log::SetPrintLevel(Engine::LogLevel::Error);
    bool written = true;
    std::vector<RunRecord> records =
        RunBatch(runs, {.assets = assetsFolder,
                        .dataFolder = dataDir,
                        .jobs = options.jobs > 0 ? options.jobs : AvailableCpus(),
                        .onProgress = BatchProgress(runs.size()),
                        .onRecord =
                            [&](size_t, const RunRecord& record) {
                                // Without --out there is nothing to write and the record counts as
                                // handled. A failed write returns false to RunBatch and sets
                                // `written`, because the records themselves do not show it.
                                if (!out || out->Write(record, error)) return true;
                                fmt::print(stderr, "{}\n", error);
                                written = false;
                                return false;
                            },
                        .build = *build});
    // Ends before the table and the report, so a batch whose output failed is not presented as a
    // finished one.
    if (!written) return 1;

    bool ok = true;
    // A set, so a bad level that fails 500 runs with the same message prints it once. Stuck runs
    // are named one by one, since each needs its own seed and skill to be played again.
    std::set<std::string> errors;
    for (const RunRecord& r : records) {
        if (!r.error.empty()) errors.insert(r.error);
        if (r.stuck) {
            fmt::print(stderr, "stuck: {} {} seed {} skill {} reached no finish in {} frames\n",
                       r.levelId, r.mode, r.seed, r.skill, r.frames);
        }
        // Judges only the runs played now; the earlier ones are added after this loop, so their
        // failures do not affect the exit code.
        ok = ok && r.error.empty() && !r.stuck;
    }
    for (const std::string& each : errors) fmt::print(stderr, "{}\n", each);
    if (options.json) {
        for (const RunRecord& r : records) fmt::print("{}\n", ToJsonLine(r));
    } else {
        // A resumed batch's table holds the runs of the earlier attempts too.
        records.insert(records.begin(), earlier.begin(), earlier.end());
        fmt::print("{}", FormatTable(Summarize(records)));
    }
    if (!options.report.empty() && !WriteReport(options.report, records, chapterOf)) return 1;
    return ok ? 0 : 1;
}

}  // namespace

void AddSimulateCommands(CLI::App& app, const std::string& mainDataDir) {
    // Shared by both commands' callbacks, which outlive this call.
    auto options = std::make_shared<SimulateOptions>();
    // CLI11 keeps references to these fields and writes them while parsing, after this function
    // has returned. The callbacks' copies of `options` keep them alive until then.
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
    // The range applies only to a value that is given, so 0 is refused from the user and stays
    // free to mean "not given". --shards works the same way.
    s.add_option("--jobs", c.jobs,
                 "Runs at once (default: the CPUs this process may use, from its affinity and "
                 "its cgroup's quota)")
        ->check(CLI::Range(1, 4096));
    s.add_option("--data-dir", c.dataDir,
                 "Saved game each run starts from, copied per run (default: a fresh one)");
    s.add_option("--assets", c.assetsDir,
                 "Assets folder (default: $SHADEHOLD_ASSETS_DIR, else the one installed beside "
                 "the executable)")
        ->check(ExistingFolder());
    s.add_flag("--json", c.json,
               "One JSON object per run and line instead of the table (with --summarize: the "
               "summary as one JSON object)");
    s.add_option("--shard", c.shard,
                 "Play only slice K of N of the run set (K/N, 1 <= K <= N), or auto: the slice "
                 "from the array index of Slurm (SLURM_ARRAY_TASK_ID), Kubernetes "
                 "(JOB_COMPLETION_INDEX) or AWS Batch (AWS_BATCH_JOB_ARRAY_INDEX)");
    s.add_option("--shards", c.shards,
                 "With --shard auto: the number of shards, where the scheduler does not give it "
                 "(default: $SHADEHOLD_SHARDS)")
        ->check(CLI::Range(1, 1 << 30));
    s.add_option("--out", c.out,
                 "Also write each run's JSON line to this file as the run finishes");
    s.add_flag("--resume", c.resume,
               "With --out: keep the runs already in the file and play only the others");
    s.add_option("--summarize", c.summarize,
                 "Merge these JSON Lines files into the table (--json: as JSON); refuses runs "
                 "found twice and records of different builds or assets; with the batch's "
                 "--level/--all, --mode, --seed, --runs and --skill, names its missing runs")
        ->check(CLI::ExistingFile);
    s.add_option("--report", c.report, "Also write a self-contained HTML report here");
    // A CLI11 callback returns nothing, so the exit code travels as a RuntimeError, even when it
    // is 0; whoever parses must catch it and exit with its code. `mainDataDir` is held by
    // reference and must outlive the parsing.
    s.callback(
        [options, &mainDataDir] { throw CLI::RuntimeError(Simulate(*options, mainDataDir)); });

    CLI::App& levels = *app.add_subcommand(
        "levels", "List the catalogue: chapter, level, scene, size, task and spawn counts");
    levels.add_flag("--json", c.levelsJson, "One JSON object per level and line");
    // Writes the same field as the --assets of `simulate`, so both commands find the folder in the
    // same way.
    levels
        .add_option("--assets", c.assetsDir,
                    "Assets folder (default: $SHADEHOLD_ASSETS_DIR, else the one installed beside "
                    "the executable)")
        ->check(ExistingFolder());
    levels.callback([options] { throw CLI::RuntimeError(ListLevels(*options)); });
}

}  // namespace Shadehold::Simulation
