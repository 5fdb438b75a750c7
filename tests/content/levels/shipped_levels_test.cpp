// The shipped level files: all load, form three chapters of four, and every task point and
// the exit can be reached from every survivor spawn, on the grid and on the built mesh.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <set>

#include "content/levels/level_builder.h"
#include "content/levels/level_catalogue_loader.h"
#include "content/levels/level_loader.h"
#include "engine/core/runtime.h"
#include "engine/navigation/nav_mesh.h"

namespace Shadehold::Content {
namespace {

// The folder is read once, on the first call, and every test shares that result. It is const, so
// no test can change what another one sees.
const LevelDirectory& Shipped() {
    static const LevelDirectory levels = LoadLevelDirectory(ShippedLevelsFolder());
    return levels;
}

// Breadth-first over floor cells with side steps, independent of the loader's own fill.
std::vector<bool> Reachable(const LevelPlan& plan, GridCell from) {
    // One flag per cell, row by row: index = row * columns + column. Callers must index the result
    // the same way.
    std::vector<bool> seen(plan.cells.size(), false);
    std::deque<GridCell> open{from};
    seen[size_t(from.row * plan.columns + from.column)] = true;
    while (!open.empty()) {
        const GridCell at = open.front();
        open.pop_front();
        for (auto [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const GridCell next{at.column + dc, at.row + dr};
            // This check has to come before the index is computed. In a grid of 10 columns, column
            // -1 of row 2 would give 19, which is the last cell of row 1.
            if (plan.At(next) != CellKind::Floor) continue;
            const size_t index = size_t(next.row * plan.columns + next.column);
            if (seen[index]) continue;
            // Marked when queued rather than when taken out, so a cell with several open
            // neighbours enters the queue only once.
            seen[index] = true;
            open.push_back(next);
        }
    }
    return seen;
}

TEST(ShippedLevels, AllLoadIntoThreeChaptersOfFour) {
    for (const LevelLoadError& error : Shipped().errors) ADD_FAILURE() << error.ToString();
    // Asserted rather than expected, because the width comparison at the end dereferences
    // iterators into this list.
    ASSERT_EQ(Shipped().plans.size(), 12u);
    // Twelve plans filling all twelve chapter and order pairs leave no room for two plans sharing
    // a slot, so the loop over the pairs below also rules out duplicates.
    std::set<std::pair<int, int>> slots;
    for (const LevelPlan& plan : Shipped().plans) {
        slots.insert({plan.chapter, plan.order});
        EXPECT_GE(plan.Width(), 20) << plan.id;
        EXPECT_LE(plan.Width(), 60) << plan.id;
        EXPECT_GE(plan.Depth(), 20) << plan.id;
        EXPECT_LE(plan.Depth(), 60) << plan.id;
        EXPECT_GE(plan.tasks.size(), 6u) << plan.id;
        EXPECT_LE(plan.tasks.size(), 10u) << plan.id;
        EXPECT_GE(plan.survivorSpawns.size(), 5u) << plan.id;
        EXPECT_LE(plan.survivorSpawns.size(), 8u) << plan.id;
        for (const LevelTask& task : plan.tasks) {
            EXPECT_GE(task.duration, 1) << plan.id << " " << task.name;
            EXPECT_LE(task.duration, 12) << plan.id << " " << task.name;
        }
    }
    for (int chapter = 0; chapter < 3; ++chapter)
        for (int order = 0; order < 4; ++order) EXPECT_TRUE(slots.count({chapter, order}));
    // The limits above hold for each plan; this checks the spread. The narrowest level must be at
    // most 36 wide and the widest must come within half a unit of the 60 limit.
    const auto [smallest, largest] = std::minmax_element(
        Shipped().plans.begin(), Shipped().plans.end(),
        [](const LevelPlan& a, const LevelPlan& b) { return a.Width() < b.Width(); });
    EXPECT_LE(smallest->Width(), 36);
    EXPECT_GE(largest->Width(), 59.5f);
}

TEST(ShippedLevels, TheCatalogueOpensWithTheFirstChapterAndPricesRise) {
    // The chapters file is looked up one folder above the level files, and the plans already
    // loaded are passed in to fill the chapters.
    auto catalogue = BuildLevelCatalogue(
        ShippedLevelsFolder().parent_path() / LevelOrganization::LevelCatalogue::ChaptersFile,
        Shipped().plans);
    for (const std::string& error : catalogue.errors) ADD_FAILURE() << error;
    // Stops here on failure, since the asset is dereferenced next.
    ASSERT_TRUE(catalogue.Ok());
    const auto& chapters = catalogue.asset->Chapters();
    ASSERT_EQ(chapters.size(), 3u);
    EXPECT_FALSE(chapters[0]->LockedByDefault());
    for (size_t i = 0; i < chapters.size(); ++i) {
        ASSERT_EQ(chapters[i]->Levels().size(), 4u);
        // Numbering runs on across chapters: chapter index 2 with order 1 gives 2 * 4 + 1 + 1 =
        // 10, so level_10.
        for (size_t order = 0; order < 4; ++order) {
            // level_01 … level_12 in lobby order.
            EXPECT_EQ(chapters[i]->Levels()[order]->ID(),
                      fmt::format("level_{:02}", i * 4 + order + 1));
            EXPECT_EQ(chapters[i]->Levels()[order]->SceneName(),
                      chapters[i]->Levels()[order]->ID());
        }
        // The first chapter has no predecessor to compare with. For the others the price must rise
        // strictly, so two equal prices fail.
        if (i > 0) {
            EXPECT_TRUE(chapters[i]->LockedByDefault());
            EXPECT_GT(chapters[i]->Price(), chapters[i - 1]->Price());
        }
        EXPECT_EQ(chapters[i]->MonsterSkinIndex(), int(i));
    }
}

TEST(ShippedLevels, EveryTaskAndTheExitReachableFromEverySpawnOnTheGrid) {
    for (const LevelPlan& plan : Shipped().plans) {
        for (GridCell spawn : plan.survivorSpawns) {
            // One fill per spawn answers every target below, so the cost does not grow with the
            // number of tasks.
            const std::vector<bool> reach = Reachable(plan, spawn);
            const auto reached = [&](GridCell c) {
                return reach[size_t(c.row * plan.columns + c.column)];
            };
            for (const LevelTask& task : plan.tasks)
                EXPECT_TRUE(reached(task.cell)) << plan.id << " " << task.name;
            EXPECT_TRUE(reached(plan.exit)) << plan.id;
            EXPECT_TRUE(reached(plan.hunterSpawn)) << plan.id;
        }
    }
}

TEST(ShippedLevels, EveryTaskAndTheExitReachableFromEverySpawnOnTheNavMesh) {
    for (const LevelPlan& plan : Shipped().plans) {
        // A fresh runtime for each plan keeps one level's mesh from answering for another. It must
        // exist before BuildLevel, which is not handed it, and being declared first it also
        // outlives the built level.
        Engine::Runtime runtime;
        const BuiltLevel level = BuildLevel(plan);
        // Without a built mesh each query below would mean nothing, so a failed build ends the
        // test with the builder's own error.
        ASSERT_TRUE(level.navMesh.Succeeded()) << plan.id << ": " << level.navMesh.error;
        const auto& mesh = runtime.GetService<Engine::NavMesh>();
        for (const auto& spawn : level.survivorSpawnPoints) {
            const Engine::Vector3 from = spawn->GetTransform().Position();
            for (const auto& task : level.tasks) {
                EXPECT_TRUE(mesh.IsReachable(from, task->GetTransform().Position()))
                    << plan.id << ": " << spawn->Name() << " to " << task->Name();
            }
            EXPECT_TRUE(mesh.IsReachable(from, level.exit->GetTransform().Position()))
                << plan.id << ": " << spawn->Name() << " to the exit";
        }
    }
}

}  // namespace
}  // namespace Shadehold::Content

namespace Shadehold::Content {
namespace {

// What sets a chapter's levels apart: their lamps' light, the flicker, the coins' worth and,
// where a level has a screen, what it shows.
struct ChapterLook {
    Engine::Color lamp;
    float blinkMin = 0, blinkMax = 0;
    int coins = 0;
    std::vector<std::string> frames;  // empty for a level without a screen
    // Missing frames match anything, so a level without a screen can still share its chapter's
    // look. Everything else must be exactly equal, floats included, with no tolerance.
    bool SameAs(const ChapterLook& other) const {
        return lamp == other.lamp && blinkMin == other.blinkMin && blinkMax == other.blinkMax &&
               coins == other.coins &&
               (frames.empty() || other.frames.empty() || frames == other.frames);
    }
};

bool Has(const LevelPlan& plan, PropKind kind) {
    return std::any_of(plan.props.begin(), plan.props.end(),
                       [&](const LevelProp& prop) { return prop.kind == kind; });
}

TEST(ShippedLevels, EachChapterHasItsOwnLookWithFlickeringLampsScreensAndEggsThatBurst) {
    // A level hands out at most this many tasks (tuning.json's maxTasksOnLevel).
    constexpr int ActiveTasks = 5;
    // Looks are grouped by chapter number, one entry per level, and compared only after all plans
    // have been read.
    std::map<int, std::vector<ChapterLook>> looks;
    std::map<int, int> screens, eggs;
    for (const LevelPlan& plan : Shipped().plans) {
        SCOPED_TRACE(plan.id);
        EXPECT_TRUE(Has(plan, PropKind::BlinkingLamp)) << "a flickering lamp in every level";
        const LevelPropSettings& props = plan.propSettings;
        // Frames are kept only if the level really has a screen. Otherwise settings that nothing
        // displays would take part in the comparison.
        looks[plan.chapter].push_back(
            {plan.lighting.lampColor, props.blinkIntervalMin, props.blinkIntervalMax,
             props.coinCount,
             Has(plan, PropKind::Screen) ? props.screenFrames : std::vector<std::string>{}});
        if (Has(plan, PropKind::Screen) && props.screenOnTaskComplete) ++screens[plan.chapter];
        // Division rounded up: health 100 with damage 30 gives 129 / 30 = 4 hits, while health 90
        // gives 119 / 30 = 3. The damage must not be zero, even in a level without an egg.
        const int hitsToBurst = (props.eggHealth + props.eggDamage - 1) / props.eggDamage;
        // An egg counts only if completed tasks damage it and the tasks handed out in one level
        // are enough to finish it.
        if (Has(plan, PropKind::Egg) && props.eggOnTaskComplete && hitsToBurst <= ActiveTasks)
            ++eggs[plan.chapter];
    }
    ASSERT_EQ(looks.size(), 3u);
    for (const auto& [chapter, levels] : looks) {
        SCOPED_TRACE(fmt::format("chapter {}", chapter));
        for (const ChapterLook& look : levels) {
            // Every pair is compared, not just each level with the first. Because empty frames
            // match anything, two levels with different frames could both match a third that has
            // no screen.
            for (const ChapterLook& other : levels) EXPECT_TRUE(look.SameAs(other)) << "one look";
        }
        for (const auto& [other, otherLevels] : looks) {
            if (other != chapter) {
                // No level may look like any level of another chapter. Where either one lacks a
                // screen, the difference has to come from the lamp colour, the blink times or the
                // coins.
                for (const ChapterLook& look : levels) {
                    for (const ChapterLook& theirs : otherLevels)
                        EXPECT_FALSE(look.SameAs(theirs)) << "chapter " << other;
                }
            }
        }
        // A chapter that was never counted reads as zero here, because the map's index operator
        // creates the entry, and so it fails the check.
        EXPECT_GE(screens[chapter], 2) << "screens that switch on at a task";
        EXPECT_GE(eggs[chapter], 2) << "eggs the tasks can burst";
    }
}

}  // namespace
}  // namespace Shadehold::Content
