#include "content/levels/wall_merge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/levels/level_loader.h"

namespace Shadehold::Content {
namespace {

std::vector<bool> Mask(const std::vector<std::string>& rows) {
    std::vector<bool> mask;
    for (const auto& row : rows)
        for (char c : row) mask.push_back(c == 'x');
    return mask;
}

// Every set cell in exactly one rectangle, no unset cell in any.
void ExpectExactCover(const std::vector<bool>& mask, int columns, int rows,
                      const std::vector<CellRect>& rects) {
    std::vector<int> cover(mask.size(), 0);
    for (const CellRect& rect : rects) {
        ASSERT_GE(rect.columns, 1);
        ASSERT_GE(rect.rows, 1);
        ASSERT_LE(rect.column + rect.columns, columns);
        ASSERT_LE(rect.row + rect.rows, rows);
        for (int r = rect.row; r < rect.row + rect.rows; ++r)
            for (int c = rect.column; c < rect.column + rect.columns; ++c)
                ++cover[size_t(r * columns + c)];
    }
    for (size_t i = 0; i < mask.size(); ++i) EXPECT_EQ(cover[i], mask[i] ? 1 : 0) << "cell " << i;
}

TEST(WallMerge, MergesRunsThenEqualRuns) {
    struct Case {
        std::vector<std::string> rows;
        std::vector<CellRect> expected;
    };
    const std::vector<Case> cases = {
        {{"....", "...."}, {}},
        {{"xxxx", "xxxx"}, {{0, 0, 4, 2}}},
        // A ring: top and bottom rows whole, the sides merged down the middle rows.
        {{"xxxx", "x..x", "x..x", "xxxx"},
         {{0, 0, 4, 1}, {0, 1, 1, 2}, {3, 1, 1, 2}, {0, 3, 4, 1}}},
        // Runs of different spans stay apart; an equal span after a gap starts anew.
        {{"xx..", "xxx.", "xx..", "....", "xx.."},
         {{0, 0, 2, 1}, {0, 1, 3, 1}, {0, 2, 2, 1}, {0, 4, 2, 1}}},
        {{"x.x.x"}, {{0, 0, 1, 1}, {2, 0, 1, 1}, {4, 0, 1, 1}}},
    };
    for (const Case& c : cases) {
        const int columns = int(c.rows.front().size());
        const int rows = int(c.rows.size());
        const auto rects = MergeCells(Mask(c.rows), columns, rows);
        EXPECT_EQ(rects, c.expected) << c.rows.front();
        ExpectExactCover(Mask(c.rows), columns, rows, rects);
    }
}

TEST(WallMerge, ShippedWallsBecomeFewBoxesCoveringEveryWallCell) {
    const LevelDirectory levels = LoadLevelDirectory(ShippedLevelsFolder());
    ASSERT_FALSE(levels.plans.empty());
    for (const LevelPlan& plan : levels.plans) {
        for (CellKind kind : {CellKind::OuterWall, CellKind::InnerWall}) {
            std::vector<bool> mask(plan.cells.size());
            int cells = 0;
            for (size_t i = 0; i < mask.size(); ++i) cells += (mask[i] = plan.cells[i] == kind);
            const auto rects = MergeCells(plan, kind);
            ExpectExactCover(mask, plan.columns, plan.rows, rects);
            // A closed rectangular outer wall is four boxes; inner walls merge at least
            // two cells a box on average.
            if (kind == CellKind::OuterWall) {
                EXPECT_EQ(rects.size(), 4u) << plan.id;
            } else {
                EXPECT_LE(rects.size() * 2, size_t(cells)) << plan.id;
            }
        }
    }
}

}  // namespace
}  // namespace Shadehold::Content
