/*
 * Drives a ButtonFocus over three real UI buttons and checks where the focus lands. The fixture
 * builds the buttons and steps the runtime once; each test then calls Press or Move and reads
 * Focused. Clicks gather in a shared list, which tells a press that only focuses from one that
 * fires the button.
 */
#include "content/desktop/button_focus.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "tests/engine/ui/ui_test_util.h"

using namespace UiTest;
using Shadehold::Desktop::ButtonFocus;

namespace {

// Three buttons: two in a row at the top, one under the left one.
class ButtonFocusTest : public testing::Test, public UiFixture {
protected:
    ButtonFocusTest() {
        topLeft = &MakeButton("TopLeft", {100, 500});
        topRight = &MakeButton("TopRight", {400, 500});
        below = &MakeButton("Below", {100, 150});
        for (Button* button : {topLeft, topRight, below}) {
            // The pointer is captured by value, since the loop variable is gone when a click
            // arrives.
            button->OnClick.Add([this, button] { clicked.push_back(button); });
        }
        runtime.Step();
    }
    Button& MakeButton(const char* name, Vector2 corner) {
        Image& image = MakeImage(name, Root(), corner, {100, 50});
        return image.GetGameObject().AddComponent<Button>();
    }

    ButtonFocus focus;
    Button* topLeft = nullptr;
    Button* topRight = nullptr;
    Button* below = nullptr;
    std::vector<Button*> clicked;
};

TEST_F(ButtonFocusTest, TheFirstPressFocusesTheTopLeftAndTheNextPressesIt) {
    EXPECT_EQ(focus.Focused(), nullptr);
    focus.Press();
    EXPECT_EQ(focus.Focused(), topLeft);
    EXPECT_TRUE(clicked.empty()) << "the first press only focuses";
    focus.Press();
    EXPECT_EQ(clicked, (std::vector<Button*>{topLeft}));
}

TEST_F(ButtonFocusTest, TheDPadMovesToTheNearestButtonInItsDirection) {
    // With nothing focused, a move only lands on the top-left button; its direction counts from
    // the second move on.
    focus.Move({1, 0});
    ASSERT_EQ(focus.Focused(), topLeft);
    focus.Move({1, 0});
    EXPECT_EQ(focus.Focused(), topRight);
    focus.Move({1, 0});
    EXPECT_EQ(focus.Focused(), topRight) << "nothing further right: it stays";
    focus.Move({-1, 0});
    focus.Move({0, -1});
    EXPECT_EQ(focus.Focused(), below);
    focus.Move({0, 1});
    EXPECT_EQ(focus.Focused(), topLeft);
}

TEST_F(ButtonFocusTest, AButtonThatCannotBePressedNeitherTakesNorKeepsTheFocus) {
    topLeft->SetInteractable(false);
    focus.Press();
    EXPECT_EQ(focus.Focused(), topRight) << "the top-left one is not pressable";
    // Deactivating the focused button drops the focus with no step in between, and the next press
    // starts over at the one button still pressable.
    topRight->GetGameObject().SetActive(false);
    EXPECT_EQ(focus.Focused(), nullptr);
    focus.Press();
    EXPECT_TRUE(clicked.empty());
    EXPECT_EQ(focus.Focused(), below);
}

}  // namespace
