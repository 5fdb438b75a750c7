/*
 * Checks that a LevelController shows and hides a canvas object in answer to two events, one for
 * the start of the game and one for its end. The test builds a small hierarchy by hand, raises the
 * events directly and reads the canvas's own active flag after a raise, without running a frame.
 */
#include "game/framework_template/level_controller.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/services/brightkit_channels.h"

namespace {

using namespace Brightkit;

TEST(LevelControllerTest, TheCanvasShowsFromTheStartOfTheGameUntilItIsFinished) {
    // Locals are destroyed in reverse order, so both events outlive the runtime; the controller is
    // handed their addresses.
    StartGameEvent started;
    GameIsFinishedEvent finished;
    Engine::Runtime runtime;
    Engine::GameObject& level = Engine::GameObject::Create("Level");
    Engine::GameObject& props = Engine::GameObject::Create("Props", &level.GetTransform());
    Engine::GameObject& canvas =
        Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Canvas", &props.GetTransform());
    canvas.AddComponent<Engine::UI::Canvas>();
    auto& controller = level.AddComponent<LevelController>(
        LevelControllerDef{.startGameEvent = &started, .gameIsFinishedEvent = &finished});
    EXPECT_EQ(controller.CanvasObject(), &canvas) << "found below the children too";
    EXPECT_FALSE(canvas.ActiveSelf());
    started.Raise(true);
    EXPECT_TRUE(canvas.ActiveSelf());
    started.Raise(false);
    EXPECT_FALSE(canvas.ActiveSelf());
    started.Raise(true);
    finished.Raise(true);
    EXPECT_FALSE(canvas.ActiveSelf()) << "hidden whatever the outcome";
    level.SetActive(false);
    started.Raise(true);
    EXPECT_FALSE(canvas.ActiveSelf()) << "a disabled level does not listen";
}

}  // namespace
