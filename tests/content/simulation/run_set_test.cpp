// The run set nests level, mode, skill and seed, and its shards partition it.

#include "content/simulation/run_set.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Shadehold::Simulation;

namespace {

// Two levels, two modes, two skills and the three seeds 7, 8 and 9 make 24 runs.
std::vector<RunSpec> SampleSet() {
    return BuildRunSet({.levels = {"level_01", "level_02"},
                        .modes = {RunMode::Hide, RunMode::Seek},
                        .skills = {0, 1},
                        .firstSeed = 7,
                        .runs = 3});
}

TEST(RunSetTest, EveryLevelModeSkillAndSeedOnceInNestingOrder) {
    const std::vector<RunSpec> runs = SampleSet();
    ASSERT_EQ(runs.size(), 2u * 2 * 2 * 3);
    EXPECT_EQ(runs.front(), (RunSpec{"level_01", RunMode::Hide, 7, 0}));
    // The seed changes fastest, then the skill, the mode and the level. Index 3 therefore comes
    // after seeds 7 to 9 of skill 0, and index 6 after both skills of hide.
    EXPECT_EQ(runs[3], (RunSpec{"level_01", RunMode::Hide, 7, 1}));
    EXPECT_EQ(runs[6], (RunSpec{"level_01", RunMode::Seek, 7, 0}));
    EXPECT_EQ(runs.back(), (RunSpec{"level_02", RunMode::Seek, 9, 1}));
}

TEST(RunSetTest, TheShardsOfAnyCountPartitionTheSet) {
    const std::vector<RunSpec> runs = SampleSet();
    // 5 does not divide the 24 runs, 24 gives one run per shard, and 30 leaves some shards empty.
    for (int count : {1, 2, 5, 24, 30}) {
        std::vector<RunSpec> joined;
        for (int index = 1; index <= count; ++index) {
            const std::vector<RunSpec> slice = ShardSlice(runs, {index, count});
            // No shard may exceed the even share by more than one run: with 5 shards, 24 / 5 is 4,
            // so at most 5.
            EXPECT_LE(slice.size(), runs.size() / size_t(count) + 1) << index << "/" << count;
            joined.insert(joined.end(), slice.begin(), slice.end());
        }
        // Equal sizes together with each run found exactly once leave no room for a stray or
        // repeated run in the joined slices.
        ASSERT_EQ(joined.size(), runs.size()) << "count " << count;
        for (const RunSpec& run : runs) {
            EXPECT_EQ(std::count(joined.begin(), joined.end(), run), 1)
                << run.levelId << " seed " << run.seed << " in " << count << " shards";
        }
    }
}

TEST(RunSetTest, AShardBuiltFromTheDefinitionIsTheSliceOfTheWholeSet) {
    const RunSetDef def{.levels = {"level_01", "level_02", "level_03"},
                        .modes = {RunMode::Hide, RunMode::Seek},
                        .skills = {0, 0.5, 1},
                        .firstSeed = 3,
                        .runs = 4};
    const std::vector<RunSpec> whole = BuildRunSet(def);
    ASSERT_EQ(whole.size(), RunSetSize(def));
    for (int count : {1, 2, 7, 72, 100}) {
        for (int index = 1; index <= count; ++index) {
            // Building a shard directly must give the same runs in the same order as slicing the
            // full list. The set holds 3 x 2 x 3 x 4 = 72 runs, so a count of 100 also compares
            // empty shards.
            EXPECT_EQ(BuildRunSet(def, {index, count}), ShardSlice(whole, {index, count}))
                << index << "/" << count;
        }
    }
}

TEST(RunSetTest, AShardOfAHugeBatchHoldsOnlyItsOwnRuns) {
    // 12 levels x 2 modes x 3 skills x 10^6 seeds: 72 million runs, far too many to build.
    RunSetDef def{.modes = {RunMode::Hide, RunMode::Seek},
                  .skills = {0, 0.5, 1},
                  .firstSeed = 1,
                  .runs = 1000000};
    for (int level = 1; level <= 12; ++level) {
        def.levels.push_back(level < 10 ? "level_0" + std::to_string(level)
                                        : "level_" + std::to_string(level));
    }
    ASSERT_EQ(RunSetSize(def), 72000000u);
    const std::vector<RunSpec> first = BuildRunSet(def, {1, 72000000});
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first.front(), (RunSpec{"level_01", RunMode::Hide, 1, 0}));
    // Capacity shows what was reserved, which size alone would hide.
    EXPECT_EQ(first.capacity(), 1u) << "room for one run only";
    const std::vector<RunSpec> last = BuildRunSet(def, {72000000, 72000000});
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last.front(), (RunSpec{"level_12", RunMode::Seek, 1000000, 1}));
    // Two runs a whole half of the set apart: the first seed of hide at skill 0.5 on level_01,
    // and the same on level_07.
    const std::vector<RunSpec> pair = BuildRunSet(def, {1000001, 36000000});
    // Shard 1000001 of 36000000 takes the zero-based runs 1000000 and 37000000. The first comes
    // right after the million seeds of skill 0. A level holds 6 million runs, so the second is 1
    // million into the seventh level.
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_EQ(pair[0], (RunSpec{"level_01", RunMode::Hide, 1, 0.5}));
    EXPECT_EQ(pair[1], (RunSpec{"level_07", RunMode::Hide, 1, 0.5}));
    // RunAt counts from zero, so the last of 72000000 runs has index 71999999.
    EXPECT_EQ(RunAt(def, 71999999), last.front());
}

TEST(RunSetTest, ShardTextIsKOfNWithKFromOne) {
    struct Case {
        const char* text;
        bool ok;
        int index;
        int count;
    };
    // K must lie in 1..N and nothing may follow N. The zeros in the refused cases are placeholders
    // that are not compared, because index and count are checked only when a shard came back.
    for (const Case& c :
         {Case{"1/1", true, 1, 1}, Case{"3/8", true, 3, 8}, Case{"8/8", true, 8, 8},
          Case{"0/4", false, 0, 0}, Case{"5/4", false, 0, 0}, Case{"1/0", false, 0, 0},
          Case{"2", false, 0, 0}, Case{"a/b", false, 0, 0}, Case{"1/2/3", false, 0, 0},
          Case{"-1/2", false, 0, 0}, Case{"", false, 0, 0}}) {
        std::string error;
        const std::optional<Shard> shard = ParseShard(c.text, error);
        EXPECT_EQ(shard.has_value(), c.ok) << c.text;
        if (shard) {
            EXPECT_EQ(shard->index, c.index);
            EXPECT_EQ(shard->count, c.count);
        } else {
            EXPECT_NE(error.find("K/N"), std::string::npos) << c.text << ": " << error;
        }
    }
}

}  // namespace
