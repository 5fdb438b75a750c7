/*
 * Exercises a component that keeps turning its object, and the rule by which a call changes its
 * direction. Backward negates the angles as they stand, while forward takes their absolute values,
 * so two backward calls cancel out. A change goes through steps: one delay, new angles and a stop,
 * another delay, then a restart. The tests therefore advance the runtime before they look.
 */
#include "game/framework_template/rotator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace {

using Brightkit::Rotator;
using Brightkit::RotatorDef;

class RotatorTest : public testing::Test {
protected:
    // One turn lasts a second, so a yaw of 90 in the angle also means 90 degrees per second.
    Rotator& Make(Engine::Vector3 angle) {
        return Engine::GameObject::Create("Rotor").AddComponent<Rotator>(
            RotatorDef{.loopType = Engine::Tweening::LoopType::Incremental,
                       .durationRotate = 1,
                       .isRotateOnStart = true,
                       .rotationAngle = angle});
    }
    float Yaw(const Rotator& rotator) const {
        return Engine::Math::EulerAngles(rotator.GetTransform().Rotation()).y;
    }
    Engine::Runtime runtime;
};

TEST_F(RotatorTest, BackwardFlipsEverySignForwardMakesThemNonNegative) {
    struct Case {
        std::vector<bool> calls;  // isForward of each ChangeDirection
        Engine::Vector3 expected;
    };
    // Mixed signs tell the two rules apart: forward gives {10, 20, 30}, and a backward call after
    // it gives {-10, -20, -30} instead of the start values.
    const Engine::Vector3 start{10, -20, 30};
    for (const Case& c : std::vector<Case>{{{false}, {-10, 20, -30}},
                                           {{false, false}, {10, -20, 30}},
                                           {{true}, {10, 20, 30}},
                                           {{true, true}, {10, 20, 30}},
                                           {{true, false}, {-10, -20, -30}}}) {
        Rotator& rotator = Make(start);
        for (bool forward : c.calls) {
            rotator.ChangeDirection(forward, 0, 2, 0);
            // Even with both delays at zero the change is given a few frames to finish before the
            // next call.
            runtime.RunFrames(3);
        }
        EXPECT_EQ(rotator.RotationAngle(), c.expected) << c.calls.size();
        EXPECT_FLOAT_EQ(rotator.DurationRotate(), 2);
        EXPECT_TRUE(rotator.IsRotating()) << "restarted after the delays";
    }
}

TEST_F(RotatorTest, ToldBackwardTwiceItTurnsForwardAgain) {
    Rotator& rotator = Make({0, 90, 0});
    runtime.RunFor(0.25f);
    // A quarter of 90 degrees is 22.5, and the tolerance equals one frame's turn at 60 frames per
    // second.
    EXPECT_NEAR(Yaw(rotator), 22.5f, 1.5f) << "forward: the yaw grows";
    rotator.ChangeDirection(false, 0, 1, 0);
    runtime.RunFrames(2);
    const float turnedAt = Yaw(rotator);
    // This turns about 9 degrees, too little to take the yaw from around 22 down past zero, where
    // a wrapped angle would spoil the comparison.
    runtime.RunFor(0.1f);
    EXPECT_LT(Yaw(rotator), turnedAt) << "backward: the yaw shrinks";
    rotator.ChangeDirection(false, 0, 1, 0);
    runtime.RunFrames(2);
    const float againAt = Yaw(rotator);
    runtime.RunFor(0.1f);
    EXPECT_GT(Yaw(rotator), againAt);
}

TEST_F(RotatorTest, TheChangeWaitsItsRealTimeDelaysBeforeTakingEffect) {
    Rotator& rotator = Make({0, 90, 0});
    rotator.ChangeDirection(false, 0.5f, 1, 0.25f);
    runtime.RunFor(0.2f);
    EXPECT_EQ(rotator.RotationAngle().y, 90) << "the additional delay runs first";
    EXPECT_TRUE(rotator.IsRotating());
    // Now 0.3 s have passed, beyond the additional 0.25 s. The other delay of 0.5 s ends at 0.75
    // s, which the last run passes by reaching 0.8 s.
    runtime.RunFor(0.1f);
    EXPECT_EQ(rotator.RotationAngle().y, -90);
    EXPECT_FALSE(rotator.IsRotating()) << "stopped until the second delay is over";
    runtime.RunFor(0.5f);
    EXPECT_TRUE(rotator.IsRotating());
}

}  // namespace
