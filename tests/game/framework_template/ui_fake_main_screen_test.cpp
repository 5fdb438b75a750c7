/*
 * Tests an overlay that covers the game until the player presses it, and the start event it
 * raises. Showing the overlay raises the event with false, while hiding it raises true. The
 * fixture logs each raised value, so the tests can check the order as well as the final state.
 */
#include "game/framework_template/ui_fake_main_screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/services/brightkit_channels.h"

namespace {

using namespace Brightkit;

class UIFakeMainScreenTest : public testing::Test {
protected:
    // Listens before any screen is made, because the screen raises its first event while it is
    // being added.
    UIFakeMainScreenTest() {
        started.OnGameStarted.Add([this](bool active) { raised.push_back(active); });
    }
    UIFakeMainScreen& Make(bool isActiveFakeScreen = true) {
        Engine::GameObject& object =
            Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Tap");
        group = &object.AddComponent<Engine::UI::CanvasGroup>();
        return object.AddComponent<UIFakeMainScreen>(
            UIFakeMainScreenDef{.levelChangedEvent = &levelChanged,
                                .startGameEvent = &started,
                                .canvasGroup = group,
                                .isActiveFakeScreen = isActiveFakeScreen});
    }

    // Members are destroyed in reverse order, so the two events the screen points at outlive the
    // runtime.
    LevelChangedEvent levelChanged;
    StartGameEvent started;
    std::vector<bool> raised;
    Engine::Runtime runtime;
    Engine::UI::CanvasGroup* group = nullptr;
};

TEST_F(UIFakeMainScreenTest, ItStartsHiddenAndHidingStartsTheGame) {
    UIFakeMainScreen& screen = Make();
    // No frame has run yet, so this event comes from setting up the component itself.
    EXPECT_EQ(raised, std::vector<bool>{true});
    EXPECT_FALSE(screen.IsShown());
    EXPECT_EQ(group->Alpha(), 0);
    EXPECT_FALSE(group->Interactable());
}

TEST_F(UIFakeMainScreenTest, ShownItBlocksAndAPressOrALevelChangeHidesIt) {
    UIFakeMainScreen& screen = Make();
    screen.SetActiveMain(true);
    EXPECT_TRUE(group->BlocksRaycasts());
    EXPECT_EQ(group->Alpha(), 1);
    Engine::UI::PointerEventData press;
    screen.OnPointerDown(press);
    EXPECT_FALSE(screen.IsShown());
    screen.SetActiveMain(true);
    levelChanged.Raise(1, nullptr);
    EXPECT_FALSE(screen.IsShown());
    // The first true is from creation. Each of the two rounds then adds false for showing and true
    // for hiding, first by the press and then by the level change.
    EXPECT_EQ(raised, (std::vector<bool>{true, false, true, false, true}));
}

TEST_F(UIFakeMainScreenTest, APressDoesNothingWhenTheOverlayIsNotUsed) {
    // With the flag off the overlay can still be shown by a call, but a press no longer hides it.
    UIFakeMainScreen& screen = Make(false);
    screen.SetActiveMain(true);
    Engine::UI::PointerEventData press;
    screen.OnPointerDown(press);
    EXPECT_TRUE(screen.IsShown());
}

}  // namespace
