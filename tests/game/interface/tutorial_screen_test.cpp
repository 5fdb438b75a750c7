// The tutorial overlay: shown only while the stored level number is in its window, closed
// (the level started) by the first press, faded out after its show time.
#include "game/interface/gameplay/tutorial_screen.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "tests/game/interface/interface_test_util.h"

using namespace InterfaceTest;
using Shadehold::UserInterface::Gameplay::TutorialScreen;
using Shadehold::UserInterface::Gameplay::TutorialScreenDef;

namespace {

// Not a GoogleTest fixture but a plain object that each test builds itself, because the stored
// level has to be passed to the constructor.
class TutorialTest : public Fixture {
public:
    explicit TutorialTest(int storedLevel) {
        Preferences::SetInt("Level", storedLevel);
        GameObject& object = MakeRect("Tutorial", canvas, {0, 0}, {100, 100}).GetGameObject();
        group = &object.AddComponent<CanvasGroup>();
        tutorial = &object.AddComponent<TutorialScreen>(TutorialScreenDef{.canvasGroup = group,
                                                                          .fadeDuration = 0.25f,
                                                                          .showTime = 1,
                                                                          .levelMin = 1,
                                                                          .levelMax = 2});
        // The overlay starts hidden, so it is Show that has to switch it on.
        object.SetActive(false);
    }
    bool Shown() const { return tutorial->GetGameObject().ActiveSelf(); }
    void Press() {
        // Press and release are queued together and handled in a single frame, so one call is one
        // complete tap.
        In().QueuePress(0, {50, 50});
        In().QueueRelease(0, {50, 50});
        runtime.Step();
    }

    CanvasGroup* group = nullptr;
    TutorialScreen* tutorial = nullptr;
    int closed = 0;
};

struct WindowCase {
    int storedLevel;
    bool shown;  // the window is 1..2
};

class TutorialWindowTest : public testing::TestWithParam<WindowCase> {};

TEST_P(TutorialWindowTest, ShowsOnlyInsideTheWindowAndOtherwiseStartsAtOnce) {
    TutorialTest test(GetParam().storedLevel);
    // Starting from the opposite state proves that Show sets the visibility either way and doesn't
    // just leave it as it was.
    test.tutorial->GetGameObject().SetActive(!GetParam().shown);  // the opposite of the outcome
    test.tutorial->Show([&] { ++test.closed; });
    EXPECT_EQ(test.Shown(), GetParam().shown);
    // Outside the window the callback has already run when Show returns; inside it waits for a
    // press.
    EXPECT_EQ(test.closed, GetParam().shown ? 0 : 1);
    test.runtime.RunFor(0.5f);
    EXPECT_EQ(test.closed, GetParam().shown ? 0 : 1) << "nothing more without a press";
}

// Levels 1 and 2 are the inclusive ends of the window, 0 and 3 their nearest neighbours outside.
INSTANTIATE_TEST_SUITE_P(TutorialScreen, TutorialWindowTest,
                         testing::Values(WindowCase{0, false}, WindowCase{1, true},
                                         WindowCase{2, true}, WindowCase{3, false}));

TEST(TutorialScreen, FadesInThenTheFirstPressStartsTheLevelWhileItStaysVisible) {
    TutorialTest test(1);
    test.tutorial->Show([&] { ++test.closed; });
    EXPECT_FLOAT_EQ(test.group->Alpha(), 0);
    // Slightly longer than the 0.25 s fade, so the alpha has reached its end value.
    test.runtime.RunFor(0.3f);
    EXPECT_FLOAT_EQ(test.group->Alpha(), 1);

    test.Press();
    EXPECT_EQ(test.closed, 1);
    EXPECT_TRUE(test.tutorial->Skipped());
    test.Press();
    EXPECT_EQ(test.closed, 1) << "only the first press counts";

    // Counted from the press, 0.9 s is still within the 1 s hold, about 1.1 s is inside the fade,
    // and about 1.4 s is past its end at 1.25 s.
    test.runtime.RunFor(0.9f);
    EXPECT_TRUE(test.Shown());
    EXPECT_FLOAT_EQ(test.group->Alpha(), 1) << "held for the show time";
    test.runtime.RunFor(0.2f);
    EXPECT_LT(test.group->Alpha(), 1.0f);
    test.runtime.RunFor(0.3f);
    EXPECT_FALSE(test.Shown());
}

TEST(TutorialScreen, TheHoldRunsOnRealTimeWhileTheGameIsStopped) {
    TutorialTest test(2);
    test.tutorial->Show([&] { ++test.closed; });
    test.runtime.RunFor(0.3f);
    test.Press();
    // With game time stopped, 1.1 s pass in real time only. If the hold used game time, just 0.15
    // s of it would be over at the last check and the alpha would still be 1.
    Time::SetTimeScale(0);
    test.runtime.RunFor(1.1f);
    Time::SetTimeScale(1);
    EXPECT_EQ(test.closed, 1);
    test.runtime.RunFor(0.15f);
    EXPECT_LT(test.group->Alpha(), 1.0f) << "the fade began after one real second";
}

TEST(TutorialScreen, TheTapThatOpenedItDoesNotCloseIt) {
    TutorialTest test(1);
    GameObject& close = MakeRect("Close", test.canvas, {0, 0}, {100, 100}).GetGameObject();
    close.AddComponent<Image>();
    close.AddComponent<Button>().OnClick.Add([&] { test.tutorial->Show([&] { ++test.closed; }); });
    test.Press();  // pressed and released in one frame: the click shows the tutorial
    ASSERT_TRUE(test.Shown());
    EXPECT_EQ(test.closed, 0);
    // Removes the button, so the next tap can't call Show a second time and can only reach the
    // tutorial.
    close.SetActive(false);
    test.Press();
    EXPECT_EQ(test.closed, 1);
}

TEST(TutorialScreen, ShownAgainAfterClosingItWaitsForANewPress) {
    TutorialTest test(1);
    test.tutorial->Show([&] { ++test.closed; });
    test.Press();
    // Covers the 1 s hold and the 0.25 s fade, after which the overlay deactivates itself.
    test.runtime.RunFor(1.5f);
    ASSERT_FALSE(test.Shown());

    int again = 0;
    test.tutorial->Show([&] { ++again; });
    EXPECT_FALSE(test.tutorial->Skipped()) << "reset when it was deactivated";
    test.runtime.RunFor(0.3f);
    EXPECT_EQ(again, 0);
    test.Press();
    EXPECT_EQ(again, 1);
    // The callback of the first showing must not run again when the second one is closed.
    EXPECT_EQ(test.closed, 1);
}

}  // namespace
