// The run set nests level, mode, skill and seed, and its shards partition it.

#include "content/simulation/run_set.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Shadehold::Simulation;

namespace {

// Two levels, two modes, two skills and the seeds 7, 8 and 9 make 24 runs.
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
    // The seed changes fastest, then skill, mode and level. With three seeds the skill changes
    // every 3 runs, the mode every 6 and the level every 12, so index 3 is back at seed 7 with
    // skill 1.
    EXPECT_EQ(runs[3], (RunSpec{"level_01", RunMode::Hide, 7, 1}));
    EXPECT_EQ(runs[6], (RunSpec{"level_01", RunMode::Seek, 7, 0}));
    EXPECT_EQ(runs.back(), (RunSpec{"level_02", RunMode::Seek, 9, 1}));
}

TEST(RunSetTest, TheShardsOfAnyCountPartitionTheSet) {
    const std::vector<RunSpec> runs = SampleSet();
    // 5 does not divide the 24 runs, 24 gives one run to a shard, and with 30 some shards must be
    // empty.
    for (int count : {1, 2, 5, 24, 30}) {
        std::vector<RunSpec> joined;
        for (int index = 1; index <= count; ++index) {
            const std::vector<RunSpec> slice = ShardSlice(runs, {index, count});
            // No shard may take much more than its share: with 5 shards the limit is 24 / 5 + 1 =
            // 5 runs, with 30 it is 1.
            EXPECT_LE(slice.size(), runs.size() / size_t(count) + 1) << index << "/" << count;
            joined.insert(joined.end(), slice.begin(), slice.end());
        }
        // An equal total and each run found exactly once together mean that no run is lost,
        // doubled or made up.
        ASSERT_EQ(joined.size(), runs.size()) << "count " << count;
        for (const RunSpec& run : runs) {
            EXPECT_EQ(std::count(joined.begin(), joined.end(), run), 1)
                << run.levelId << " seed " << run.seed << " in " << count << " shards";
        }
    }
}

TEST(RunSetTest, ShardTextIsKOfNWithKFromOne) {
    // The index and count of a case are read only when its text is valid; the refused ones hold
    // zeros as filler.
    struct Case {
        const char* text;
        bool ok;
        int index;
        int count;
    };
    // The valid texts include both ends of the range, 1/1 and 8/8. The refused ones have an index
    // below 1 or above the count, a count of zero, a part too few or too many, letters, a sign, or
    // nothing at all.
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
            // The reason must show the expected form, so that a user can correct the option from
            // the message alone.
            EXPECT_NE(error.find("K/N"), std::string::npos) << c.text << ": " << error;
        }
    }
}

}  // namespace
