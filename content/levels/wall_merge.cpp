/*
 * Covers the set cells of a grid with rectangles in one pass from the first row down, growing a
 * rectangle only while the next row has a run with exactly the same start and width.
 */
#include "content/levels/wall_merge.h"

#include <map>
#include <utility>

namespace Shadehold::Content {

std::vector<CellRect> MergeCells(const std::vector<bool>& mask, int columns, int rows) {
    std::vector<CellRect> out;
    // Rectangles that reached the previous row, by their (first column, width).
    std::map<std::pair<int, int>, size_t> open;
    for (int r = 0; r < rows; ++r) {
        std::map<std::pair<int, int>, size_t> next;
        for (int c = 0; c < columns;) {
            if (!mask[size_t(r * columns + c)]) {
                ++c;
                continue;
            }
            const int start = c;
            while (c < columns && mask[size_t(r * columns + c)]) ++c;
            const std::pair span{start, c - start};
            // Rows "##.", "##." and "###" give {0, 0, 2, 2} and then {0, 2, 3, 1}, because the
            // wider run matches no open span.
            if (auto found = open.find(span); found != open.end()) {
                ++out[found->second].rows;
                next.emplace(span, found->second);
            } else {
                next.emplace(span, out.size());
                out.push_back({start, r, c - start, 1});
            }
        }
        // Spans not met in this row are dropped here, so a gap ends a rectangle.
        open = std::move(next);
    }
    return out;
}

std::vector<CellRect> MergeCells(const LevelPlan& plan, CellKind kind) {
    std::vector<bool> mask(plan.cells.size());
    for (size_t i = 0; i < plan.cells.size(); ++i) mask[i] = plan.cells[i] == kind;
    return MergeCells(mask, plan.columns, plan.rows);
}

}  // namespace Shadehold::Content
