/*
 * Evaluates the easing curves directly, without a tween or a runtime. One test checks the ends and
 * the clamping of each curve, the next compares chosen points with values worked out by hand, and
 * the last samples the overshoot of two Back curves.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Engine::Tweening;

namespace {

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // The cast relies on the enum values running from 0 to EaseCount - 1 without gaps.
    for (int i = 0; i < EaseCount; ++i) {
        const Ease ease = Ease(i);
        // The ends are compared exactly, since a rounding error here would leave a tweened value
        // just short of its target.
        EXPECT_EQ(Evaluate(ease, 0), 0.0f) << "ease " << i;
        EXPECT_EQ(Evaluate(ease, 1), 1.0f) << "ease " << i;
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f) << "ease " << i << " clamps below";
        EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f) << "ease " << i << " clamps above";
    }
}

TEST(Ease, CurvesHaveTheirShape) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The sine and cosine of 45 degrees, which the sine curves reach at half time.
    const float half = std::sqrt(0.5f);
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InSine, 0.5f, 1 - half},
        {Ease::OutSine, 0.5f, half},
        {Ease::InOutSine, 0.25f, (1 - half) / 2},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuint, 0.5f, 1 - 1.0f / 32},
        {Ease::InExpo, 0.5f, 1.0f / 32},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::OutBounce, 1 / 2.75f, 1.0f},
        // Back: t²((s+1)t − s) with s = 1.70158.
        {Ease::InBack, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
        {Ease::OutBack, 0.5f, 1 - 0.25f * (2.70158f * 0.5f - 1.70158f)},
        {Ease::InOutBack, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f)
            << "ease " << int(c.ease) << " at " << c.t;
    }
}

TEST(Ease, BackOvershootsByTheStandardAmount) {
    // Each extreme starts at the opposite end of the range, so that the samples set it; the lowest
    // one falls near t = 0.42.
    float low = 1, high = 0;
    for (int i = 0; i <= 1000; ++i) {
        const float t = float(i) / 1000;
        low = std::min(low, Evaluate(Ease::InBack, t));
        high = std::max(high, Evaluate(Ease::OutBack, t));
    }
    // The 1.70158 overshoot is a 10% swing past the ends.
    EXPECT_NEAR(low, -0.1f, 0.001f);
    EXPECT_NEAR(high, 1.1f, 0.001f);
}

}  // namespace
