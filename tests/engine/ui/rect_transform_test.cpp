/*
 * Checks where rectangles end up on screen, given their anchors, pivot, offset, scale and parent.
 * A table of cases runs through one parameterised test, and single tests cover resizing, local
 * moves, the canvas, nesting and templates. Each test makes its own UI as a local variable. No
 * test steps a frame between a change and a check, so the layout has to be current whenever it is
 * read. Corner 0 is the bottom left and corner 2 the top right.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "engine/core/template.h"
#include "engine/input/screen.h"
#include "tests/engine/ui/ui_test_util.h"

using namespace UiTest;

namespace {

// Allowed error per axis, for rounding in the chained float arithmetic.
constexpr float Tolerance = 1e-3f;

void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, Tolerance);
    EXPECT_NEAR(actual.y, expected.y, Tolerance);
}

// The size is the parent's size times the anchor span, plus sizeDelta. The pivot lies at the
// anchor point plus the anchored offset; between stretched anchors, that point is picked by the
// pivot's own fraction.
struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Vector2 size;        // expected rect size
    Vector2 bottomLeft;  // expected world corner, screen pixels
};

// Carries the parameter only; the UI is made in the test body.
class RectLayout : public testing::TestWithParam<LayoutCase> {};

// Parent: a 400 x 200 rectangle whose bottom-left corner is at screen (100, 50), pivot at
// its centre.
TEST_P(RectLayout, SizeAndCornersFollowAnchorsPivotAndOffsets) {
    UiFixture ui;
    RectTransform& parent = MakeRect("Parent", ui.Root(), {100, 50}, {400, 200});
    parent.SetPivot({0.5f, 0.5f});
    parent.SetAnchoredPosition({300, 150});  // centre stays where the corner math puts it
    // The expected corners in the table all assume this parent, so the test stops here if the
    // parent is misplaced.
    ASSERT_NEAR(parent.WorldCorners()[0].x, 100, Tolerance);

    const LayoutCase& c = GetParam();
    GameObject& object = GameObject::CreateWith<RectTransform>("Child", &parent);
    auto& rect = *object.GetTransformAs<RectTransform>();
    rect.SetAnchors(c.anchorMin, c.anchorMax);
    rect.SetPivot(c.pivot);
    rect.SetSizeDelta(c.sizeDelta);
    rect.SetAnchoredPosition(c.anchored);

    ExpectNear(rect.GetRect().size, c.size);
    ExpectNear(Vector2(rect.WorldCorners()[0]), c.bottomLeft);
    // The child is neither rotated nor scaled, so the opposite corner is exactly one size away.
    ExpectNear(Vector2(rect.WorldCorners()[2]), c.bottomLeft + c.size);
    // Reading the offset back shows that the layout has not rewritten it.
    ExpectNear(rect.AnchoredPosition(), c.anchored);
}

// StretchedWithInsets, worked through: the size is 400 - 20 by 200 - 40, so 380 by 160. The pivot
// sits at the parent's centre (300, 150) plus (5, 0), and taking off half the size gives the
// corner (115, 70). The names become part of the test names, so they must be unique and may not
// contain spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, RectLayout,
    testing::Values(
        LayoutCase{"CentredPoint",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 0},
                   {40, 20},
                   {40, 20},
                   {280, 140}},
        LayoutCase{"BottomLeftPivotAtCorner",
                   {0, 0},
                   {0, 0},
                   {0, 0},
                   {10, 5},
                   {40, 20},
                   {40, 20},
                   {110, 55}},
        LayoutCase{"TopRightPinnedPivotTopRight",
                   {1, 1},
                   {1, 1},
                   {1, 1},
                   {-10, -5},
                   {40, 20},
                   {40, 20},
                   {450, 225}},
        LayoutCase{
            "StretchedFull", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {400, 200}, {100, 50}},
        LayoutCase{"StretchedWithInsets",
                   {0, 0},
                   {1, 1},
                   {0.5f, 0.5f},
                   {5, 0},
                   {-20, -40},
                   {380, 160},
                   {115, 70}},
        LayoutCase{"StretchedHorizontally",
                   {0, 0.5f},
                   {1, 0.5f},
                   {0, 0},
                   {0, 0},
                   {0, 30},
                   {400, 30},
                   {100, 150}}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(RectTransform, ChildrenFollowTheirEdgesWhenTheParentResizes) {
    UiFixture ui;
    RectTransform& parent = MakeRect("Parent", ui.Root(), {0, 0}, {200, 100});
    RectTransform& pinnedRight = MakeRect("Right", &parent, {0, 0}, {10, 10});
    // Anchored to the parent's right edge, so the offset of -10 counts from there and the 10-wide
    // rectangle ends flush with it.
    pinnedRight.SetAnchors({1, 0}, {1, 0});
    pinnedRight.SetAnchoredPosition({-10, 0});
    GameObject& stretchObject = GameObject::CreateWith<RectTransform>("Stretch", &parent);
    auto& stretch = *stretchObject.GetTransformAs<RectTransform>();
    stretch.SetAnchors({0, 0}, {1, 1});
    stretch.SetSizeDelta({0, 0});
    stretch.SetAnchoredPosition({0, 0});

    parent.SetWidth(300);
    EXPECT_NEAR(parent.Width(), 300, Tolerance);
    // The right edge moved from 200 to 300, so the corner follows to 290 while the stored offset
    // stays at -10.
    ExpectNear(Vector2(pinnedRight.WorldCorners()[0]), {290, 0});
    EXPECT_NEAR(stretch.Width(), 300, Tolerance);
    ExpectNear(Vector2(stretch.WorldCorners()[0]), {0, 0});
    ExpectNear(pinnedRight.AnchoredPosition(), {-10, 0});
}

TEST(RectTransform, LocalMovesAndScaleShowInAnchoredPositionAndCorners) {
    UiFixture ui;
    RectTransform& rect = MakeRect("Rect", ui.Root(), {100, 100}, {50, 50});
    // The move goes through the plain transform, and the anchored position has to pick it up: 100
    // + 7 = 107.
    rect.SetLocalPosition(rect.LocalPosition() + Vector3(7, 0, 0));
    ExpectNear(rect.AnchoredPosition(), {107, 100});
    rect.SetLocalScale({2, 2, 1});
    // Scale acts about the pivot, here the bottom-left corner, so 50 units become 100 and the far
    // corner is at (107 + 100, 100 + 100).
    ExpectNear(Vector2(rect.WorldCorners()[2]), {207, 200});
    EXPECT_TRUE(rect.ContainsScreenPoint({200, 190}));
    // x = 100 was inside before the move but is now left of the edge at 107.
    EXPECT_FALSE(rect.ContainsScreenPoint({100, 190}));
}

TEST(Canvas, CoversTheScreenInLayoutUnitsOfTheScaleFactor) {
    UiFixture ui;
    RectTransform& root = *ui.canvas->Rect();
    EXPECT_NEAR(root.Width(), Screen::DefaultWidth, Tolerance);
    EXPECT_NEAR(root.Height(), Screen::DefaultHeight, Tolerance);
    RectTransform& centre = MakeRect("Centre", ui.Root(), {0, 0}, {10, 10});
    centre.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    centre.SetPivot({0.5f, 0.5f});
    centre.SetAnchoredPosition({0, 0});
    // This is the middle of the default screen.
    ExpectNear(centre.ScreenPosition(), {540, 960});

    Screen::SetSize(800, 600);
    // The canvas measures itself in units of two pixels, so 800 by 600 becomes 400 by 300. Screen
    // positions stay in pixels, and the centre is at (400, 300).
    ui.canvas->SetScaleFactor(2);
    EXPECT_NEAR(root.Width(), 400, Tolerance);
    EXPECT_NEAR(root.Height(), 300, Tolerance);
    ExpectNear(centre.ScreenPosition(), {400, 300});
    // A 10-unit rectangle is 20 pixels on screen.
    EXPECT_NEAR(centre.WorldCorners()[2].x - centre.WorldCorners()[0].x, 20, Tolerance);
}

TEST(RectTransform, NestedSizesComeFromEveryParentRect) {
    UiFixture ui;
    RectTransform& outer = MakeRect("Outer", ui.Root(), {0, 0}, {400, 400});
    GameObject& innerObject = GameObject::CreateWith<RectTransform>("Inner", &outer);
    auto& inner = *innerObject.GetTransformAs<RectTransform>();
    // The inner rectangle takes the middle half of 400 by 400, which is 200 by 200 starting at
    // (100, 100). The leaf takes the left half of that, 100 by 200.
    inner.SetAnchors({0.25f, 0.25f}, {0.75f, 0.75f});
    inner.SetSizeDelta({0, 0});
    inner.SetAnchoredPosition({0, 0});
    GameObject& leafObject = GameObject::CreateWith<RectTransform>("Leaf", &inner);
    auto& leaf = *leafObject.GetTransformAs<RectTransform>();
    leaf.SetAnchors({0, 0}, {0.5f, 1});
    leaf.SetSizeDelta({0, 0});
    leaf.SetAnchoredPosition({0, 0});
    EXPECT_NEAR(leaf.Width(), 100, Tolerance);
    EXPECT_NEAR(leaf.Height(), 200, Tolerance);
    // The change has to pass through two levels. The inner rectangle becomes 400 wide and starts
    // at x = 200, so the leaf is 200 wide and starts there too.
    outer.SetSizeDelta({800, 400});
    EXPECT_NEAR(leaf.Width(), 200, Tolerance);
    ExpectNear(Vector2(leaf.WorldCorners()[0]), {200, 100});
}

TEST(RectTransform, TemplatesMakeRectangleRootsThroughTheFactory) {
    UiFixture ui;
    Template card(
        "Card",
        [](GameObject& root) {
            // The result is used without a null check, so the factory passed below must have given
            // the root a rectangle before this runs.
            root.GetTransformAs<RectTransform>()->SetSizeDelta({80, 120});
            root.AddComponent<Image>().SetSprite("card");
        },
        &MakeRectTransform);
    GameObject& made = card.Instantiate(ui.Root());
    RectTransform* rect = RectTransform::Of(made);
    // The checks below dereference the pointer, so the test stops here if the root has no
    // rectangle.
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->ParentRect(), ui.canvas->Rect());
    EXPECT_EQ(rect->GetRect().size, Vector2(80, 120));
    // The image was added inside the builder, and the finished instance must still link to it.
    EXPECT_EQ(rect->LinkedGraphic(), made.GetComponent<Image>());
}

}  // namespace
