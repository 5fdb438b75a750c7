/*
 * Checks that width divided by height decides which of two camera positions is applied.
 */
#include "game/framework_template/camera_resolution_position_fixer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/screen.h"

namespace {

using namespace Brightkit;

TEST(CameraResolutionPositionFixerTest, TheScreensShapePicksThePosition) {
    struct Case {
        int width;
        int height;
        bool wide;
    };
    const Engine::Vector3 wide{0, 10, -10};
    const Engine::Vector3 tall{0, 12, -14};
    // The threshold is 0.56 and itself counts as tall: 56 / 100 picks the tall position, while
    // 1080 / 1920 = 0.5625 lies just above it. A landscape screen, about 1.78, is wide as well.
    for (const Case& c : std::vector<Case>{{1080, 1920, true},   // 9:16, 0.5625
                                           {1080, 2160, false},  // 9:18, 0.5
                                           {56, 100, false},     // exactly the threshold
                                           {1920, 1080, true}}) {
        // Each case gets its own runtime, and the size is set before the component exists and
        // takes its first step.
        Engine::Runtime runtime;
        Engine::Screen::SetSize(c.width, c.height);
        Engine::GameObject& camera = Engine::GameObject::Create("Camera");
        camera.AddComponent<CameraResolutionPositionFixer>(
            CameraResolutionPositionFixerDef{.positionFor_16_9 = wide, .positionFor_18_9 = tall});
        runtime.Step();
        EXPECT_EQ(camera.GetTransform().LocalPosition(), c.wide ? wide : tall)
            << c.width << "x" << c.height;
    }
}

}  // namespace
