/*
 * Checks when a 3D label counts as visible and that it keeps the values it is given. Visibility
 * needs the label's own switch to be on and its object to be active, parents included.
 */
#include "engine/render/text_label_3d.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace Engine {
namespace {

TEST(TextLabel3D, VisibilityFollowsTheObjectsActivity) {
    Runtime runtime;
    GameObject& survivor = GameObject::Create("Survivor");
    GameObject& head = GameObject::Create("Head", &survivor.GetTransform());
    auto& label = head.AddComponent<TextLabel3D>(TextLabel3DDef{.text = "Ada"});
    EXPECT_TRUE(label.Visible());
    ASSERT_EQ(TextLabel3D::VisibleLabels().size(), 1u);
    // The label sits on the child, and switching off the parent is enough to hide it.
    survivor.SetActive(false);
    EXPECT_FALSE(label.Visible());
    EXPECT_TRUE(TextLabel3D::VisibleLabels().empty());
    survivor.SetActive(true);
    label.SetEnabled(false);
    EXPECT_FALSE(label.Visible());
    label.SetEnabled(true);
    EXPECT_EQ(TextLabel3D::VisibleLabels()[0], &label);
}

TEST(TextLabel3D, HoldsTextColourAndSize) {
    Runtime runtime;
    auto& label = GameObject::Create("Name").AddComponent<TextLabel3D>();
    EXPECT_TRUE(label.FaceCamera());
    label.SetText("Bram");
    label.SetColor(Color::Yellow());
    label.SetFontSize(0);
    EXPECT_EQ(label.Text(), "Bram");
    EXPECT_EQ(label.GetColor(), Color::Yellow());
    // A size of 0 is not stored as such; the label keeps a positive one.
    EXPECT_GT(label.FontSize(), 0.0f);
}

}  // namespace
}  // namespace Engine
