// The swipe area and the joystick of the gameplay page played by two scripted fingers.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/screen.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/joystick.h"
#include "engine/ui/scripted_gestures.h"
#include "game/interface/swipe_controller.h"
#include "tests/game/interface/interface_test_util.h"

using namespace InterfaceTest;
using Shadehold::UserInterface::SwipeController;

namespace {

// Reads the controls in its per-frame step, as the player controller does.
class ControlsReader : public Component {
public:
    ControlsReader(SwipeController& swipe, Joystick& joystick)
        : _swipe(swipe), _joystick(joystick) {}
    // Appends to all three vectors in each update, so one index means the same frame in each of
    // them.
    void OnUpdate() override {
        deltas.push_back(_swipe.DragDelta);
        touched.push_back(_swipe.Touched);
        directions.push_back(_joystick.Direction());
    }
    std::vector<Vector2> deltas;
    std::vector<bool> touched;
    std::vector<Vector2> directions;

private:
    SwipeController& _swipe;
    Joystick& _joystick;
};

// A 1000 x 2000 screen: the swipe area under it all, a joystick area at the bottom left.
class ScriptedSwipeTest : public testing::Test, public Fixture {
protected:
    ScriptedSwipeTest() {
        Screen::SetSize(1000, 2000);
        // Stepped before the widgets are made, so that they are built on a screen that already has
        // the new size.
        runtime.Step();
        RectTransform& swipeArea = MakeRect("Swipe", canvas, {0, 0}, {1000, 2000});
        swipeArea.GetGameObject().AddComponent<Image>();
        swipe = &swipeArea.GetGameObject().AddComponent<SwipeController>();
        area = &MakeRect("Joystick", canvas, {0, 0}, {400, 400});
        area->GetGameObject().AddComponent<Image>();
        RectTransform& ring = MakeRect("Ring", area, {100, 100}, {200, 200});
        joystick = &area->GetGameObject().AddComponent<Joystick>();
        joystick->SetBackground(&ring);
        reader = &GameObject::Create("Reader").AddComponent<ControlsReader>(*swipe, *joystick);
    }

    // Fixture is a base class and so is constructed before this member, which makes runtime ready
    // to be used here.
    ScriptedInput hand{runtime};
    SwipeController* swipe = nullptr;
    RectTransform* area = nullptr;
    Joystick* joystick = nullptr;
    ControlsReader* reader = nullptr;
};

TEST_F(ScriptedSwipeTest, ASwipeWhileTheJoystickIsHeldGivesItsShareOfTheScreenEachFrame) {
    ASSERT_TRUE(PushJoystick(hand.Finger(0), *joystick, {0, 1}, 1));
    // Plays the push to its end first, so finger 0 already holds the joystick when finger 1
    // begins.
    hand.RunUntilIdle(5);
    ASSERT_TRUE(
        Swipe(hand.Finger(1), *RectTransform::Of(*swipe), {.by = {0.1f, 0.05f}, .frames = 2}));
    // Marks where the swipe starts, so that the frames spent on the joystick are left out below.
    size_t start = reader->deltas.size();
    EXPECT_EQ(hand.RunUntilIdle(10), 4);  // press, two moves, release
    // One frame more than the gesture's four, which gives five records and shows the state after
    // the release.
    hand.Step();

    std::vector<Vector2> deltas(reader->deltas.begin() + long(start), reader->deltas.end());
    std::vector<bool> touched(reader->touched.begin() + long(start), reader->touched.end());
    // Must stop the test on a wrong count, since the checks below index up to 4.
    ASSERT_EQ(deltas.size(), 5u);
    for (int moved : {1, 2}) {
        // The swipe of 0.1 by 0.05 is spread over two moves, so each frame reads half of it. On
        // the 1000 x 2000 area that is 50 / 1000 = 0.05 across and 50 / 2000 = 0.025 up.
        EXPECT_FLOAT_EQ(deltas[size_t(moved)].x, 0.05f);
        EXPECT_FLOAT_EQ(deltas[size_t(moved)].y, 0.025f);
    }
    EXPECT_EQ(deltas[0], Vector2(0));
    EXPECT_EQ(deltas[4], Vector2(0));
    // The fourth record, the frame of the release, already reads false, because a frame's input is
    // handled before the reader's update.
    EXPECT_EQ(touched, (std::vector<bool>{true, true, true, false, false}));
    // The joystick's finger held on through every frame of the swipe.
    for (size_t frame = start; frame < reader->directions.size(); ++frame) {
        EXPECT_EQ(reader->directions[frame], Vector2(0, 1)) << "frame " << frame;
    }
    EXPECT_TRUE(joystick->IsHeld());
}

}  // namespace
