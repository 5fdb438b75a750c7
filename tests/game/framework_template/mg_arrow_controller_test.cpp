/*
 * Runs an arrow back and forth between two angles and checks its position at half-second marks,
 * after a restart in mid-swing and after a stop.
 */
#include "game/framework_template/mg_arrow_controller.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/rect_transform.h"

namespace {

using MG::Arrow::MGArrowController;

TEST(MGArrowControllerTest, EachStartSwingsFromTheStartAngleAndAStopLeavesThePointer) {
    Engine::Runtime runtime;
    auto& arrow = Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Arrow")
                      .AddComponent<MGArrowController>(MG::Arrow::MGArrowAnimationData{
                          .durationInSeconds = 1,
                          .ease = Engine::Tweening::Ease::Linear,
                          .loopType = Engine::Tweening::LoopType::Yoyo,
                          .startPosition = {0, 0, 10},
                          .endPosition = {0, 0, 70}});
    arrow.StartRotate();
    EXPECT_NEAR(arrow.Position(), 10, 1e-3f);
    runtime.RunFor(0.5f);
    // Linear from 10 to 70 in 1 s gives 10 + 60 * 0.5 = 40. The tolerance of 2 degrees equals 1/30
    // s of travel at 60 degrees per second, which leaves room for frame steps.
    EXPECT_NEAR(arrow.Position(), 40, 2) << "half way";
    runtime.RunFor(0.5f);
    EXPECT_NEAR(arrow.Position(), 70, 2);
    runtime.RunFor(0.5f);
    EXPECT_NEAR(arrow.Position(), 40, 2) << "and back";
    arrow.StartRotate();
    EXPECT_NEAR(arrow.Position(), 10, 1e-3f) << "a later start goes back to the start angle";
    arrow.SetActiveRotation(false);
    EXPECT_FALSE(arrow.IsRotating());
    const float stoppedAt = arrow.Position();
    runtime.RunFor(0.3f);
    // Exact equality is meant: a stopped arrow may not drift at all, whereas the moving checks
    // need a tolerance.
    EXPECT_EQ(arrow.Position(), stoppedAt);
}

}  // namespace
