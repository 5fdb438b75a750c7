#pragma once
// Merges grid cells of one kind into few rectangles, so walls become few boxes: runs of
// cells along a row first, then runs with the same span in consecutive rows into one.

#include <vector>

#include "content/levels/level_plan.h"

namespace Shadehold::Content {

struct CellRect {
    int column = 0;   // leftmost column
    int row = 0;      // first row (nearest the file's top)
    int columns = 1;  // width in cells, >= 1
    int rows = 1;     // height in cells, >= 1
    friend bool operator==(const CellRect&, const CellRect&) = default;
};

// `mask` is row-major, rows × columns. Rectangles cover exactly the set cells, never
// overlap, and come in the order their first row is met.
std::vector<CellRect> MergeCells(const std::vector<bool>& mask, int columns, int rows);
std::vector<CellRect> MergeCells(const LevelPlan& plan, CellKind kind);

}  // namespace Shadehold::Content
