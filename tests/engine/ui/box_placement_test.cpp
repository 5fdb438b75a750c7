/*
 * Checks that a box clear of taken space stays put, that a blocked one moves by whole steps, and
 * that one with no free step gets an empty result in its slot.
 */
#include "engine/ui/box_placement.h"

#include <gtest/gtest.h>

namespace Engine::UI {
namespace {

Rect Box(float x, float y, float w = 100, float h = 20) {
    return Rect{.min = {x, y}, .size = {w, h}};
}

TEST(BoxPlacement, AFreeBoxKeepsItsPlace) {
    const std::vector<Rect> boxes{Box(10, 10)};
    const auto places = PlaceBoxes(boxes, {Box(300, 300)});
    ASSERT_TRUE(places[0]);
    EXPECT_EQ(*places[0], Vector2(10, 10));
}

TEST(BoxPlacement, ASecondBoxOnTheFirstStacksOverIt) {
    const std::vector<Rect> boxes{Box(10, 10), Box(30, 15)};
    const auto places = PlaceBoxes(boxes, {}, 2);
    ASSERT_TRUE(places[0] && places[1]);
    EXPECT_EQ(*places[0], Vector2(10, 10));
    // A step is the height 20 plus the gap 2, counted from the box's own wanted y: 15 + 22 = 37,
    // although 32 would already clear the first box's top at 30.
    EXPECT_EQ(*places[1], Vector2(30, 15 + 22));
    EXPECT_FALSE(Intersects(Box(places[0]->x, places[0]->y), Box(places[1]->x, places[1]->y)));
}

TEST(BoxPlacement, ABoxWithNoFreeStepIsLeftOut) {
    // A wall of taken space from far below to far above.
    const std::vector<Rect> boxes{Box(10, 100)};
    const auto places = PlaceBoxes(boxes, {Box(0, -1000, 500, 3000)});
    EXPECT_FALSE(places[0]);
}

TEST(BoxPlacement, TouchingBoxesDoNotIntersect) {
    EXPECT_FALSE(Intersects(Box(0, 0), Box(100, 0)));
    EXPECT_FALSE(Intersects(Box(0, 0), Box(0, 20)));
    EXPECT_TRUE(Intersects(Box(0, 0), Box(99, 19)));
}

}  // namespace
}  // namespace Engine::UI
