// The command line: `--summarize` of the files of a split batch prints the table of the whole,
// bad lines are named, and bad options are refused before anything runs.

#include "content/simulation/simulate_cli.h"

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>

#include "content/simulation/run_record.h"
#include "content/simulation/run_set.h"
#include "tests/engine/storage/temp_folder.h"

using namespace Shadehold::Simulation;

namespace {

namespace fs = std::filesystem;

// The code is the exit code the program would return. It starts at -1, and Command sets it to -2
// when parsing ends without any command reporting a result.
struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

// Runs one command line inside the test process and returns its exit code with what it printed. A
// command hands back its code by throwing a parse error, on success too, so a normal return from
// the parser means that none ran.
Outcome Command(std::vector<std::string> arguments) {
    CLI::App app;
    const std::string mainDataDir;
    AddSimulateCommands(app, mainDataDir);
    // CLI11 takes a vector of arguments last first, so "simulate --summarize file" has to be
    // handed over as file, --summarize, simulate.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Outcome outcome;
    try {
        app.parse(reversed);
        outcome.code = -2;  // no command ran
    } catch (const CLI::ParseError& e) {
        // Turns the exception into an exit code and prints its message, if it has one. This must
        // happen while the output is still captured, or the message would be missing from the
        // outcome.
        outcome.code = app.exit(e);
    }
    // Pushes out text still held in the C streams' buffers before the captured output is read.
    std::fflush(nullptr);
    outcome.out = testing::internal::GetCapturedStdout();
    outcome.err = testing::internal::GetCapturedStderr();
    return outcome;
}

// Each test gets its own folder, so the files of one cannot turn up in the summary of another.
class SimulateCliTest : public testing::Test {
protected:
    // Writes one JSON line per record and then the extra text as it stands, which lets a test add
    // broken lines. The stream closes on return, so the file is complete when the caller gets its
    // path.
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
        std::vector<RunRecord> records;
        // Two levels, two modes, two skills and five seeds give 40 records in eight groups.
        for (const RunSpec& spec : BuildRunSet({.levels = {"level_01", "level_02"},
                                   .modes = {RunMode::Hide, RunMode::Seek},
                                   .skills = {0, 1},
                                   .firstSeed = 1,
                                   .runs = 5})) {
            // The results follow from the seed alone, apart from the skill added to the play time.
            // Seed 3 at skill 1, for example, is a win with 3 tasks, no kills, a reward of 30 and
            // 17.3 * 3 + 1 = 52.9 seconds.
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

    // Must stay above the reference below: members are built in the order they are declared, and
    // the reference is bound to this folder's path.
    const TempFolder _temporary;
    const fs::path& _folder = _temporary.Path();
};

TEST_F(SimulateCliTest, TheSummaryOfTheShardsFilesIsTheSummaryOfTheWhole) {
    const std::vector<RunRecord> all = Batch();
    std::vector<RunSpec> specs;
    // ShardSlice works on run specs, so they are rebuilt from the records. The mode can be
    // dereferenced unchecked because Batch wrote it with ModeName from a valid mode.
    for (const RunRecord& r : all)
        specs.push_back({r.levelId, *ParseMode(r.mode), r.seed, r.skill});
    const Outcome whole = Command({"simulate", "--summarize", Write("all.jsonl", all).string()});
    ASSERT_EQ(whole.code, 0) << whole.err;
    EXPECT_NE(whole.out.find("level_02"), std::string::npos);
    EXPECT_EQ(std::count(whole.out.begin(), whole.out.end(), '\n'), 1 + 2 * 2 * 2)
        << "a header and a line per level, mode and skill:\n"
        << whole.out;

    std::vector<std::string> arguments{"simulate", "--summarize"};
    // The shards go from last to first, so the files reach the command out of order and the table
    // may not depend on the order in which records are read.
    for (int k = 3; k >= 1; --k) {
        std::vector<RunRecord> part;
        for (const RunSpec& spec : ShardSlice(specs, {k, 3})) {
            for (const RunRecord& r : all) {
                // All four values are needed to find a record again, as every seed comes back in
                // each of the eight groups.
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
    // The whole text is compared, so even a difference in the last printed digit between the split
    // and the whole batch would fail.
    EXPECT_EQ(merged.out, whole.out);
}

TEST_F(SimulateCliTest, ABadLineIsNamedAndTheRestStillCounts) {
    const std::vector<RunRecord> all = Batch();
    const fs::path file = Write("bad.jsonl", {all.front()}, "{\"level_id\": oops\n\n");
    const Outcome outcome = Command({"simulate", "--summarize", file.string()});
    // A bad line makes the exit code 1 even though the table of the good lines is still printed.
    EXPECT_EQ(outcome.code, 1);
    EXPECT_NE(outcome.err.find("bad.jsonl:2"), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.out.find("level_01"), std::string::npos) << "the good line is summed";
}

TEST_F(SimulateCliTest, BadOptionsAreRefusedBeforeAnyRun) {
    // Each case pairs a command line with a piece of text its refusal has to contain.
    struct Case {
        std::vector<std::string> arguments;
        std::string says;
    };
    // Covers an unknown mode, a skill of 2, a shard index above its count, an unknown level, no
    // choice of level, a data folder that does not exist and a summary of a missing file.
    for (const Case& c : {Case{{"simulate", "--level", "level_01", "--mode", "fly"}, "--mode"},
                          Case{{"simulate", "--level", "level_01", "--skill", "2"}, "--skill"},
                          Case{{"simulate", "--level", "level_01", "--shard", "4/3"}, "K/N"},
                          Case{{"simulate", "--level", "nowhere"}, "no level \"nowhere\""},
                          Case{{"simulate"}, "--level ID or --all"},
                          Case{{"simulate", "--level", "level_01", "--data-dir", "/no/such/dir"},
                               "no saved game folder /no/such/dir"},
                          Case{{"simulate", "--summarize", "/no/such/file"}, "/no/such/file"}}) {
        const Outcome outcome = Command(c.arguments);
        EXPECT_NE(outcome.code, 0) << c.says;
        // Both streams are searched, so the test does not fix which one a refusal is printed to.
        EXPECT_NE((outcome.err + outcome.out).find(c.says), std::string::npos)
            << c.says << " in: " << outcome.err << outcome.out;
    }
}

TEST_F(SimulateCliTest, LevelsListsTheCatalogueAsJsonLines) {
    const Outcome outcome = Command({"levels", "--json"});
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    // Only the first line is compared in full, by a search that can match at the start alone; the
    // count below covers the others.
    EXPECT_EQ(
        outcome.out.rfind(R"({"chapter":"chapter_1","level_id":"level_01","scene":"level_01",)"
                          R"("width_m":35.1,"depth_m":35.1,"tasks":6,"spawns":5})",
                          0),
        0u)
        << outcome.out;
    EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 12) << "12 levels";
}

}  // namespace
