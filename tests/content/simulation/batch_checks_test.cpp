// The checks before a batch's files are added up: a run held twice is named with every place
// that holds it, records of two builds are named by file, and the runs of a batch that no
// file holds are counted and listed.

#include "content/simulation/batch_checks.h"

#include <gtest/gtest.h>

using namespace Shadehold::Simulation;

namespace {

// Builds a batch of 24 runs in memory, split into two shards, and checks what is reported for
// repeated runs, mixed builds and missing runs. No file is read: the tests work on the whole batch
// or on a few records made by hand. A record and its source share an index in two lists, so a
// record added with its place goes into both.
RunRecord Record(const RunSpec& spec, Provenance build = {.version = "0.1.0",
                                                          .commit = "aaaaaaaaaaaa",
                                                          .compiler = "gcc 12.2.0",
                                                          .assetsDigest = "d1"}) {
    RunRecord record = RecordOf(spec);
    record.build = std::move(build);
    return record;
}

// 2 levels, 2 modes, 2 skills and 3 seeds (7, 8 and 9) make 24 runs, 12 to a shard. The counts and
// run names the tests expect follow from these values, so a change here changes them too.
const RunSetDef Batch{.levels = {"level_01", "level_02"},
                      .modes = {RunMode::Hide, RunMode::Seek},
                      .skills = {0.5, 1},
                      .firstSeed = 7,
                      .runs = 3};

// Every run of the batch, as if read from two shard files.
RecordFiles WholeBatch() {
    RecordFiles read;
    for (int k = 1; k <= 2; ++k) {
        int line = 0;
        for (const RunSpec& spec : BuildRunSet(Batch, {k, 2})) {
            read.records.push_back(Record(spec));
            read.sources.push_back({"shard" + std::to_string(k) + ".jsonl", ++line});
        }
    }
    return read;
}

TEST(BatchChecks, AWholeBatchPassesEveryCheck) {
    const RecordFiles read = WholeBatch();
    EXPECT_TRUE(DuplicateRuns(read).empty());
    EXPECT_EQ(MixedBuilds(read), "");
    const MissingRuns missing = FindMissingRuns(Batch, read.records);
    EXPECT_EQ(missing.expected, 24u);
    EXPECT_EQ(missing.missing, 0u);
    EXPECT_EQ(missing.outside, 0u);
    EXPECT_TRUE(missing.first.empty());
}

TEST(BatchChecks, ARunHeldTwiceIsNamedWithBothPlaces) {
    RecordFiles read = WholeBatch();
    // Seed 8 is the second of the batch's three, so WholeBatch already holds this run and its
    // count becomes 2.
    read.records.push_back(Record({"level_02", RunMode::Seek, 8, 0.5}));
    read.sources.push_back({"again.jsonl", 1});
    const std::vector<std::string> duplicates = DuplicateRuns(read);
    ASSERT_EQ(duplicates.size(), 1u);
    EXPECT_NE(duplicates[0].find("level_02 seek seed 8 skill 0.5 is there 2 times"),
              std::string::npos)
        << duplicates[0];
    EXPECT_NE(duplicates[0].find("again.jsonl:1"), std::string::npos) << duplicates[0];
    // Just the start of the name is checked, so the test does not depend on which shard holds the
    // first copy.
    EXPECT_NE(duplicates[0].find("shard"), std::string::npos) << duplicates[0];
}

TEST(BatchChecks, TheSameSeedAtAnotherSkillIsAnotherRun) {
    RecordFiles read;
    read.records = {Record({"level_01", RunMode::Hide, 7, 0.5}),
                    Record({"level_01", RunMode::Hide, 7, 1})};
    EXPECT_TRUE(DuplicateRuns(read).empty());
}

TEST(BatchChecks, RecordsOfTwoBuildsAreNamedByFile) {
    struct Case {
        std::string what;
        Provenance other;
    };
    const Provenance same = Record({}).build;
    for (const Case& c : {Case{"commit", {same.version, "bbbbbbbbbbbb", same.compiler, "d1"}},
                          Case{"compiler", {same.version, same.commit, "clang 14.0.6", "d1"}},
                          Case{"assets", {same.version, same.commit, same.compiler, "d2"}},
                          Case{"unknown build", {}}}) {
        RecordFiles read = WholeBatch();
        read.records.back().build = c.other;
        // The last record alone gets another build and file. The other 11 of its shard keep
        // theirs, so shard2.jsonl is still named beside shard1.jsonl.
        read.sources.back().file = "other.jsonl";
        const std::string message = MixedBuilds(read);
        EXPECT_NE(message.find("2 different builds or assets"), std::string::npos)
            << c.what << ": " << message;
        EXPECT_NE(message.find("other.jsonl"), std::string::npos) << c.what;
        EXPECT_NE(message.find("shard1.jsonl, shard2.jsonl"), std::string::npos)
            << c.what << ": " << message;
    }
}

TEST(BatchChecks, MissingRunsAreCountedAndTheFirstListed) {
    RecordFiles read = WholeBatch();
    // The second shard lost: every other run of the set.
    std::vector<RunRecord> first(read.records.begin(), read.records.begin() + 12);
    // level_09 is not in the batch, so this record counts as outside and fills none of the 12
    // gaps.
    first.push_back(Record({"level_09", RunMode::Hide, 7, 0.5}));
    const MissingRuns missing = FindMissingRuns(Batch, first, 3);
    EXPECT_EQ(missing.missing, 12u);
    EXPECT_EQ(missing.outside, 1u);
    ASSERT_EQ(missing.first.size(), 3u);
    // Seeds change fastest, then skills: 7, 8, 9 at 0.5, then 7, 8, 9 at 1. The first shard holds
    // the first, third and fifth of these six, which leaves 8 at 0.5, then 7 and 9 at 1.
    EXPECT_EQ(RunName(missing.first[0]), "level_01 hide seed 8 skill 0.5");
    EXPECT_EQ(RunName(missing.first[1]), "level_01 hide seed 7 skill 1");
    EXPECT_EQ(RunName(missing.first[2]), "level_01 hide seed 9 skill 1");
}

}  // namespace
