/*
 * Runs fades and anchored moves in simulated time and checks where they end. The waits add up to a
 * little more than the duration, such as 0.5 + 0.6 for a tween of 1, so the end value does not
 * hang on a frame's rounding.
 */
#include "engine/ui/ui_tweens.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_util.h"

using namespace UiTest;

namespace {

// Halfway through, the linear fade from 1 to 0 is near 0.5, within about a frame's change. The
// label keeps the default ease, so only its end value is checked.
TEST(UiTweens, FadesReachTheirAlphaOverTheDuration) {
    UiFixture ui;
    Image& image = MakeImage("Image", ui.Root(), {0, 0}, {10, 10});
    Text& label = MakeText("Label", ui.Root(), {0, 0}, {10, 10});
    CanvasGroup& group = image.GetGameObject().AddComponent<CanvasGroup>();
    Tweening::Fade(image, 0, 1).SetEase(Tweening::Ease::Linear);
    Tweening::Fade(label, 0.5f, 1);
    Tweening::Fade(group, 0, 0.5f);
    ui.runtime.RunFor(0.5f);
    EXPECT_NEAR(image.Alpha(), 0.5f, 0.02f);
    EXPECT_NEAR(group.Alpha(), 0, 1e-4f);
    ui.runtime.RunFor(0.6f);
    EXPECT_NEAR(image.Alpha(), 0, 1e-4f);
    EXPECT_NEAR(label.Alpha(), 0.5f, 1e-4f);
}

TEST(UiTweens, AnchoredMovesKeepTheOtherAxisAndStopWithTheirRectangle) {
    UiFixture ui;
    RectTransform& rect = MakeRect("Rect", ui.Root(), {10, 20}, {10, 10});
    Tweening::AnchorPosX(rect, 110, 1);
    ui.runtime.RunFor(0.5f);
    rect.SetAnchoredY(50);  // moved meanwhile: the X tween leaves Y alone
    ui.runtime.RunFor(0.6f);
    EXPECT_NEAR(rect.AnchoredPosition().x, 110, 1e-3f);
    EXPECT_NEAR(rect.AnchoredPosition().y, 50, 1e-3f);

    Tweening::AnchorPos(rect, {0, 0}, 1);
    ui.runtime.RunFor(0.5f);
    // One tween is left to kill, because the earlier X move has already finished.
    EXPECT_EQ(Tweening::Kill(rect), 1);
    Vector2 stopped = rect.AnchoredPosition();
    ui.runtime.RunFor(0.6f);
    EXPECT_EQ(rect.AnchoredPosition(), stopped);

    Tweening::AnchorPosY(rect, 0, 1);
    Destroy(rect.GetGameObject());
    ui.runtime.RunFor(0.5f);  // the tween of the destroyed rectangle stops without touching it
}

}  // namespace
