/*
 * Checks that the list of enabled outlines holds those whose own switch is on and whose object is
 * active, in the order they were added.
 */
#include "engine/render/outline.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace Engine {
namespace {

// Copied into a vector so that one comparison covers both content and order.
std::vector<Outline*> Shown() {
    auto outlines = Outline::EnabledOutlines();
    return {outlines.begin(), outlines.end()};
}

TEST(Outline, TheShownListFollowsTheSwitchAndTheObject) {
    Runtime runtime;
    auto& fuseBox = GameObject::Create("Fuse box").AddComponent<Outline>();
    auto& candles = GameObject::Create("Candles").AddComponent<Outline>(
        OutlineDef{.color = Color::Green(), .width = 2});
    EXPECT_EQ(Shown(), (std::vector<Outline*>{&fuseBox, &candles}));
    fuseBox.SetEnabled(false);
    EXPECT_EQ(Shown(), (std::vector<Outline*>{&candles}));
    candles.GetGameObject().SetActive(false);
    EXPECT_TRUE(Shown().empty());
    fuseBox.SetEnabled(true);
    // Only the fuse box returns, because the object of the candles is still inactive.
    EXPECT_EQ(Shown(), (std::vector<Outline*>{&fuseBox}));
}

}  // namespace
}  // namespace Engine
