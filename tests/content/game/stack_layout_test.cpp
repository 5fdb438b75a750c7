// Rows and columns of template items: side by side at their own sizes plus the spacing,
// centred or from the near edge (a column also top first), inactive items skipped.

#include "content/game/stack_layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/ui/ui_test_util.h"

using namespace UiTest;
using Shadehold::Content::StackLayout;
using Shadehold::Content::StackLayoutDef;

namespace {

struct Case {
    const char* name;
    StackLayoutDef def;
    std::vector<float> expectedStarts;  // screen x (rows) or y (columns) of each active item
};

class StackLayoutTest : public testing::TestWithParam<Case>, public UiFixture {};

TEST_P(StackLayoutTest, PlacesTheActiveItemsInOrder) {
    const Case& c = GetParam();
    const bool horizontal = c.def.axis == Axis::Horizontal;
    // A 400 x 400 box at (100, 100) with items 50, 80 and 30 long; the middle one is hidden.
    RectTransform& box = MakeRect("Box", Root(), {100, 100}, {400, 400});
    std::vector<RectTransform*> items;
    for (float length : {50.0f, 200.0f, 80.0f, 30.0f}) {
        items.push_back(&MakeRect("Item", &box, {0, 0},
                                  horizontal ? Vector2(length, 20) : Vector2(20, length)));
    }
    items[1]->GetGameObject().SetActive(false);
    box.GetGameObject().AddComponent<StackLayout>(c.def);
    runtime.Step();

    std::vector<float> starts;
    for (RectTransform* item : items) {
        if (!item->GetGameObject().ActiveSelf()) continue;
        const Vector3 corner = item->WorldCorners()[0];
        starts.push_back(horizontal ? corner.x : corner.y);
        EXPECT_FLOAT_EQ(horizontal ? corner.y + 10 : corner.x + 10, 300)
            << "centred across the axis";
    }
    EXPECT_EQ(starts, c.expectedStarts);
}

// Active lengths 50 + 80 + 30 = 160, with two gaps.
INSTANTIATE_TEST_SUITE_P(
    Cases, StackLayoutTest,
    testing::Values(Case{"RowCentred", {.spacing = 10}, {300 - 90, 300 - 30, 300 + 60}},
                    Case{"RowFromTheLeft", {.spacing = 10, .centred = false}, {100, 160, 250}},
                    Case{"ColumnFromTheBottom",
                         {.axis = Axis::Vertical, .spacing = 20, .centred = false},
                         {100, 170, 270}},
                    Case{"ColumnCentred", {.axis = Axis::Vertical}, {300 - 80, 300 - 30, 300 + 50}},
                    Case{
                        "ColumnFromTheTop",
                        {.axis = Axis::Vertical, .spacing = 20, .centred = false, .topFirst = true},
                        {450, 350, 300}},
                    Case{"ColumnCentredTopFirst",
                         {.axis = Axis::Vertical, .topFirst = true},
                         {300 + 80 - 50, 300 + 80 - 130, 300 + 80 - 160}}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
