// The command line: `--summarize` of the files of a split batch prints the table of the whole,
// bad lines are named, and bad options are refused before anything runs.

#include "content/simulation/simulate_cli.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "content/simulation/batch_checks.h"
#include "content/simulation/record_files.h"
#include "content/simulation/run_record.h"
#include "content/simulation/run_set.h"
#include "tests/engine/storage/temp_folder.h"

using namespace Shadehold::Simulation;

namespace {

namespace fs = std::filesystem;

// The code stays -1 until the command line has been parsed, which sets it apart from an exit code
// of 0.
struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

// Runs one command line inside the test process and gathers what it printed. A command reports its
// result by throwing a CLI::ParseError, success included, and app.exit turns that into the exit
// code. A parse that returns normally means that no command ran, hence -2.
Outcome Command(std::vector<std::string> arguments) {
    CLI::App app;
    const std::string mainDataDir;
    AddSimulateCommands(app, mainDataDir);
    // CLI11's parse of a vector takes the arguments from the back, so they are handed over in
    // reverse order.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Outcome outcome;
    try {
        app.parse(reversed);
        outcome.code = -2;  // no command ran
    } catch (const CLI::ParseError& e) {
        outcome.code = app.exit(e);
    }
    // Output still held in stdio buffers must reach the capture before it is read.
    std::fflush(nullptr);
    outcome.out = testing::internal::GetCapturedStdout();
    outcome.err = testing::internal::GetCapturedStderr();
    return outcome;
}

class SimulateCliTest : public testing::Test {
protected:
    // Writes one record per line, then the extra text as it is, which lets a test add broken
    // lines. The stream closes on return, so the file is complete when a command reads it.
    fs::path Write(const std::string& name, const std::vector<RunRecord>& records,
                   const std::string& extra = "") {
        const fs::path file = _folder / name;
        std::ofstream out(file);
        for (const RunRecord& r : records) out << ToJsonLine(r) << "\n";
        out << extra;
        return file;
    }

    // A batch as the runs would give it: wins, play times and coins that differ per run.
    static std::vector<RunRecord> Batch() {
        // Holds 2 x 2 x 2 x 5 = 40 records in nesting order. Tests pick records by index, so
        // changing the levels, modes, skills or seeds here moves what they point at.
        std::vector<RunRecord> records;
        for (const RunSpec& spec : BuildRunSet({.levels = {"level_01", "level_02"},
                                   .modes = {RunMode::Hide, RunMode::Seek},
                                   .skills = {0, 1},
                                   .firstSeed = 1,
                                   .runs = 5})) {
            // Seeds run from 1 to 5, so the odd ones win 3 of 5 in each group. The play time mixes
            // seed and skill: seed 2 at skill 1 gives 34.6 + 1 = 35.6 s.
            const int s = int(spec.seed);
            records.push_back({.levelId = spec.levelId,
                               .mode = std::string(ModeName(spec.mode)),
                               .seed = spec.seed,
                               .finishType = s % 2 ? "Win" : "Lose",
                               .won = s % 2 == 1,
                               .tasksCompleted = s % 4,
                               .kills = s % 3,
                               .keyCollected = s % 2 == 1,
                               .reward = 10 * (s % 4),
                               .playTimeS = 17.3 * s + spec.skill,
                               .frames = 1000 + s,
                               .skill = spec.skill});
        }
        return records;
    }

    // Must stay declared before _folder, which refers to the path inside it; members are built in
    // the order of declaration.
    const TempFolder _temporary;
    const fs::path& _folder = _temporary.Path();
};

TEST_F(SimulateCliTest, TheSummaryOfTheShardsFilesIsTheSummaryOfTheWhole) {
    const std::vector<RunRecord> all = Batch();
    // The records are turned back into specs so that ShardSlice can split them just as a real
    // batch is split. ParseMode can be dereferenced because the modes were written by ModeName.
    std::vector<RunSpec> specs;
    for (const RunRecord& r : all)
        specs.push_back({r.levelId, *ParseMode(r.mode), r.seed, r.skill});
    const Outcome whole = Command({"simulate", "--summarize", Write("all.jsonl", all).string()});
    ASSERT_EQ(whole.code, 0) << whole.err;
    EXPECT_NE(whole.out.find("level_02"), std::string::npos);
    EXPECT_EQ(std::count(whole.out.begin(), whole.out.end(), '\n'), 1 + 2 * 2 * 2)
        << "a header and a line per level, mode and skill:\n"
        << whole.out;

    std::vector<std::string> arguments{"simulate", "--summarize"};
    // The parts are passed last shard first, so the summary can't depend on the runs arriving in
    // batch order.
    for (int k = 3; k >= 1; --k) {
        std::vector<RunRecord> part;
        for (const RunSpec& spec : ShardSlice(specs, {k, 3})) {
            for (const RunRecord& r : all) {
                // Level, mode, seed and skill together identify a run, so each spec finds exactly
                // one record.
                if (r.levelId == spec.levelId && r.mode == ModeName(spec.mode) &&
                    r.seed == spec.seed && r.skill == spec.skill) {
                    part.push_back(r);
                }
            }
        }
        arguments.push_back(Write("part" + std::to_string(k) + ".jsonl", part).string());
    }
    const Outcome merged = Command(arguments);
    ASSERT_EQ(merged.code, 0) << merged.err;
    // The texts must match to the character, so figures that drift with the order of summing would
    // fail as soon as they change a printed digit.
    EXPECT_EQ(merged.out, whole.out);
}

TEST_F(SimulateCliTest, ABadLineIsNamedAndTheRestStillCounts) {
    const std::vector<RunRecord> all = Batch();
    const fs::path file = Write("bad.jsonl", {all.front()}, "{\"level_id\": oops\n\n");
    const Outcome outcome = Command({"simulate", "--summarize", file.string()});
    // One bad line makes the command fail although the table is still printed, so a script can't
    // mistake a partial sum for a full one.
    EXPECT_EQ(outcome.code, 1);
    EXPECT_NE(outcome.err.find("bad.jsonl:2"), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.out.find("level_01"), std::string::npos) << "the good line is summed";
}

TEST_F(SimulateCliTest, BadOptionsAreRefusedBeforeAnyRun) {
    struct Case {
        std::vector<std::string> arguments;
        std::string says;
    };
    // The --shard auto case expects that no scheduler's array index is set in the environment the
    // test runs in.
    for (const Case& c :
         {Case{{"simulate", "--level", "level_01", "--mode", "fly"}, "--mode"},
          Case{{"simulate", "--level", "level_01", "--skill", "2"}, "--skill"},
          Case{{"simulate", "--level", "level_01", "--shard", "4/3"}, "K/N"},
          Case{{"simulate", "--level", "nowhere"}, "no level \"nowhere\""},
          Case{{"simulate"}, "--level ID or --all"},
          Case{{"simulate", "--level", "level_01", "--data-dir", "/no/such/dir"},
               "no saved game folder /no/such/dir"},
          Case{{"simulate", "--summarize", "/no/such/file"}, "/no/such/file"},
          Case{{"simulate", "--level", "level_01", "--shard", "auto"}, "no array index is set"},
          Case{{"simulate", "--level", "level_01", "--shards", "4"},
               "--shards N goes with --shard auto"},
          Case{{"simulate", "--level", "level_01", "--resume"}, "--resume goes with --out FILE"}}) {
        const Outcome outcome = Command(c.arguments);
        EXPECT_NE(outcome.code, 0) << c.says;
        // Both streams are searched together, so a case fixes what is said but not where it is
        // printed.
        EXPECT_NE((outcome.err + outcome.out).find(c.says), std::string::npos)
            << c.says << " in: " << outcome.err << outcome.out;
    }
}

TEST_F(SimulateCliTest, ARunFoundTwiceRefusesTheSummaryAndNamesBothPlaces) {
    const std::vector<RunRecord> all = Batch();
    const fs::path whole = Write("all.jsonl", all);
    const fs::path again = Write("again.jsonl", {all[3]});
    const Outcome outcome = Command({"simulate", "--summarize", whole.string(), again.string()});
    EXPECT_EQ(outcome.code, 1);
    EXPECT_EQ(outcome.out, "") << "no table of a wrong sum";
    EXPECT_NE(
        outcome.err.find("is there 2 times: " + whole.string() + ":4, " + again.string() + ":1"),
        std::string::npos)
        << outcome.err;
}

TEST_F(SimulateCliTest, RecordsOfAnotherBuildRefuseTheSummaryAndNameTheFiles) {
    std::vector<RunRecord> all = Batch();
    // Level_01 takes the first 2 x 2 x 5 = 20 records, so each file holds one level and no run is
    // there twice: only the build can cause the refusal. The tail is copied before the resize
    // drops it.
    std::vector<RunRecord> other(all.begin() + 20, all.end());
    all.resize(20);
    // A different commit alone is enough; the records in the other file keep the default build.
    for (RunRecord& r : other) r.build.commit = "0123456789ab";
    const fs::path mine = Write("mine.jsonl", all);
    const fs::path theirs = Write("theirs.jsonl", other);
    const Outcome outcome = Command({"simulate", "--summarize", mine.string(), theirs.string()});
    EXPECT_EQ(outcome.code, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_NE(outcome.err.find("different builds or assets"), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find("commit 0123456789ab"), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find(theirs.string()), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find(mine.string()), std::string::npos) << outcome.err;
}

TEST_F(SimulateCliTest, TheBatchsArgumentsNameItsMissingRuns) {
    std::vector<RunRecord> all = Batch();
    // No mode and no first seed are given, so the batch must come to both modes and seeds from 1
    // by default to match the 40 records.
    const std::vector<std::string> batch{"--level", "level_01", "--level", "level_02",
                                         "--skill", "0",        "--skill", "1",
                                         "--runs",  "5",        "--json"};
    // With --summarize, the batch's own options play nothing; they state which runs the file
    // should hold.
    auto summarize = [&](const fs::path& file) {
        std::vector<std::string> arguments{"simulate", "--summarize", file.string()};
        arguments.insert(arguments.end(), batch.begin(), batch.end());
        return Command(arguments);
    };
    const Outcome whole = summarize(Write("all.jsonl", all));
    ASSERT_EQ(whole.code, 0) << whole.err;
    const nlohmann::json summary = nlohmann::json::parse(whole.out);
    EXPECT_EQ(summary["runs"], 40);
    EXPECT_EQ(summary["groups"].size(), 8u);
    EXPECT_EQ(summary["groups"][0]["level_id"], "level_01");
    EXPECT_EQ(summary["groups"][0]["runs"], 5);
    EXPECT_EQ(summary["missing_runs"]["missing"], 0);

    // Indexes 0 to 4 are skill 0 and 5 to 9 skill 1, so index 7 is the third seed.
    all.erase(all.begin() + 7);  // level_01 hide skill 1 seed 3
    const Outcome short_ = summarize(Write("short.jsonl", all));
    EXPECT_EQ(short_.code, 1);
    EXPECT_NE(short_.err.find("1 of the batch's 40 runs are missing:\n  level_01 hide seed 3 "
                              "skill 1"),
              std::string::npos)
        << short_.err;
    // The JSON is still printed when runs are missing and names them too, so a reader of standard
    // output alone learns of the gap.
    EXPECT_EQ(nlohmann::json::parse(short_.out)["missing_runs"]["first"][0],
              "level_01 hide seed 3 skill 1");
}

// A file that does not exist yet gives no lines, which the wait for the first run relies on. A
// last line without its newline is counted as well.
std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A batch killed outright keeps every run it finished in its --out file; --resume plays only
// the others, so the file ends with each run once.
TEST_F(SimulateCliTest, AKilledBatchResumesWhereItStopped) {
    const fs::path out = _folder / "runs.jsonl";
    const fs::path temporary = _folder / "tmp";
    // The folder has to exist before TMPDIR points to it.
    fs::create_directories(temporary);
    ::setenv("TMPDIR", temporary.c_str(), 1);  // the killed runs' folders stay in there
    // With one job the two runs are played one after the other, which leaves time to kill the
    // batch between them.
    const std::vector<std::string> batch{"simulate",
                                         "--level",
                                         "level_01",
                                         "--mode",
                                         "hide",
                                         "--runs",
                                         "2",
                                         "--jobs",
                                         "1",
                                         "--assets",
                                         SHADEHOLD_ASSETS_DIR,
                                         "--out",
                                         out.string()};
    // A fork copies unwritten stdio buffers, and the child could then print the parent's text a
    // second time.
    std::fflush(nullptr);
    const pid_t batchProcess = fork();
    if (batchProcess == 0) {
        CLI::App app;
        const std::string mainDataDir;
        AddSimulateCommands(app, mainDataDir);
        std::vector<std::string> reversed(batch.rbegin(), batch.rend());
        try {
            app.parse(reversed);
        } catch (const CLI::ParseError&) {
        }
        // Ends the child on the spot. Returning would carry on with the remaining tests in a
        // second process, and a normal exit would run the parent's exit handlers.
        _exit(0);
    }
    // Must come before the kill: a failed fork gives -1, and kill with -1 signals every process
    // the user may signal.
    ASSERT_GT(batchProcess, 0);
    // Killed as soon as its first run is in the file: the runs after it are lost to it.
    for (int wait = 0; wait < 6000 && Lines(out).empty(); ++wait) usleep(20000);
    // SIGKILL can't be caught, so the batch has no chance to flush or tidy up: what the file holds
    // was already written. The wait before it ends after 6000 x 20 ms, about two minutes, even if
    // no run was recorded.
    kill(batchProcess, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, so the file can't grow while it is read.
    waitpid(batchProcess, &status, 0);
    const std::vector<std::string> before = Lines(out);
    ASSERT_GE(before.size(), 1u);
    // With both runs already in the file there would be nothing left to resume, so the test stops
    // here.
    ASSERT_EQ(before.size(), 1u) << "the kill came before the second run was done";

    std::vector<std::string> resume = batch;
    resume.push_back("--resume");
    const Outcome resumed = Command(resume);
    ::unsetenv("TMPDIR");
    // TMPDIR is unset before this check because a failed ASSERT leaves the test at once and would
    // pass the setting on to later tests.
    ASSERT_EQ(resumed.code, 0) << resumed.err;
    const std::vector<std::string> after = Lines(out);
    ASSERT_EQ(after.size(), 2u);
    // The resumed batch must add to the file and leave the earlier line untouched.
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin())) << "kept as they were";
    const RecordFiles read = ReadRecordFiles({out.string()});
    EXPECT_TRUE(read.errors.empty());
    EXPECT_TRUE(DuplicateRuns(read).empty()) << "no run played twice";
    // The 2 is the count of runs, one from the killed batch and one from the resumed; 1.00 is the
    // skill used when no --skill is given.
    EXPECT_NE(resumed.out.find("level_01     hide   1.00     2"), std::string::npos)
        << "the table holds the earlier runs too:\n"
        << resumed.out;
}

TEST_F(SimulateCliTest, LevelsListsTheCatalogueAsJsonLines) {
    const Outcome outcome = Command({"levels", "--json"});
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    // A search from the back limited to position 0 tests only whether the output starts with this
    // text, so the first level is checked in full and the others just by the line count.
    EXPECT_EQ(
        outcome.out.rfind(R"({"chapter":"chapter_1","level_id":"level_01","scene":"level_01",)"
                          R"("width_m":35.1,"depth_m":35.1,"tasks":6,"spawns":5})",
                          0),
        0u)
        << outcome.out;
    EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 12) << "12 levels";
}

}  // namespace
