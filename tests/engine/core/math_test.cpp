/*
 * Pins down the conventions and edge cases of the math, colour and bounds helpers with known
 * values and round trips. Angles are in degrees, +Z is forward, and inputs too short to have a
 * direction give a fixed result instead of a division by almost zero.
 */
#include <gtest/gtest.h>

#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/math.h"

using namespace Engine;

namespace {

float Gap(Vector3 a, Vector3 b) { return glm::length(a - b); }

TEST(Math, LookRotationFacesTheDirectionAndIgnoresTinyOnes) {
    struct Case {
        Vector3 direction;
    };
    // The last two directions are vertical, where a look rotation has no unique heading. Lengths
    // differ on purpose, as only the direction counts.
    for (Vector3 direction : {Vector3(1, 0, 0), Vector3(0, 0, -1), Vector3(1, 1, 1),
                              Vector3(0, 1, 0), Vector3(0, -3, 0)}) {
        Quaternion q = Math::LookRotation(direction);
        EXPECT_LT(Gap(q * Math::Forward, glm::normalize(direction)), 1e-5f);
    }
    Quaternion tiny = Math::LookRotation({0.000009f, 0, 0});
    EXPECT_EQ(tiny, Math::Identity());
    // Positive yaw turns right: +Z towards +X.
    EXPECT_LT(Gap(Math::Euler(0, 90, 0) * Math::Forward, Math::Right), 1e-5f);
    // Pitch 30 gives y = -sin 30 = -0.5 and z = cos 30 = sqrt(3) / 2.
    EXPECT_LT(Gap(Math::Euler(30, 0, 0) * Math::Forward,
                  Vector3(0, -0.5f, std::sqrt(3.0f) / 2)), 1e-5f)
        << "positive pitch looks down";
}

TEST(Math, UnsignedAngleEdgeCases) {
    EXPECT_FLOAT_EQ(Math::Angle(Vector3(1, 0, 0), Vector3(0, 0, 1)), 90);
    EXPECT_FLOAT_EQ(Math::Angle(Vector3(1, 0, 0), Vector3(-2, 0, 0)), 180);
    EXPECT_FLOAT_EQ(Math::Angle(Vector3(0), Vector3(1, 0, 0)), 0);
    // The vectors are perpendicular, but 1e-8 * 1e-8 = 1e-16 is too small to divide by, so the
    // angle is 0, not 90.
    EXPECT_FLOAT_EQ(Math::Angle(Vector3(1e-8f, 0, 0), Vector3(0, 1e-8f, 0)), 0)
        << "product of lengths below 1e-15";
    EXPECT_FLOAT_EQ(Math::Angle(Vector3(1, 1e-7f, 0), Vector3(1, 0, 0)), 0);
}

TEST(Math, RotateTowardsStepsAndNeverOvershoots) {
    Quaternion from = Math::Identity();
    Quaternion to = Math::Euler(0, 90, 0);
    EXPECT_NEAR(Math::Angle(Math::RotateTowards(from, to, 30), from), 30, 1e-3);
    // A step of 500 degrees is more than the 90 that remain, so the result stops at the target.
    EXPECT_NEAR(Math::Angle(Math::RotateTowards(from, to, 500), to), 0, 1e-3);
}

TEST(Math, NormaliseZeroBelowThreshold) {
    EXPECT_EQ(Math::Normalize(Vector3(0.000009f, 0, 0)), Vector3(0));
    EXPECT_LT(Gap(Math::Normalize(Vector3(0, 3, 4)), Vector3(0, 0.6f, 0.8f)), 1e-6f);
}

TEST(Math, EulerRoundTrip) {
    for (Vector3 angles : {Vector3(10, 20, 30), Vector3(350, 90.5f, 0), Vector3(45, 300, 10)}) {
        Vector3 back = Math::EulerAngles(Math::Euler(angles));
        // Compares rotations, not angles, because different Euler triples can describe the same
        // rotation.
        EXPECT_LT(Math::Angle(Math::Euler(back), Math::Euler(angles)), 1e-2f);
        EXPECT_GE(back.x, 0);
        EXPECT_LT(back.y, 360);
    }
}

TEST(Color, HsvRoundTripAndKnownValues) {
    Hsv red = RgbToHsv(Color::Red());
    EXPECT_FLOAT_EQ(red.h, 0);
    EXPECT_FLOAT_EQ(red.s, 1);
    EXPECT_FLOAT_EQ(red.v, 1);
    Hsv blue = RgbToHsv({0, 0, 0.5f, 1});
    // Hue runs from 0 to 1, so blue at 240 degrees is 240 / 360 = 2/3.
    EXPECT_NEAR(blue.h, 2.0f / 3.0f, 1e-6);
    EXPECT_FLOAT_EQ(blue.v, 0.5f);
    // The grey has no saturation and so no real hue, yet must come back unchanged.
    for (Color c : {Color{0.2f, 0.7f, 0.4f, 1}, Color{0.9f, 0.1f, 0.6f, 1}, Color{0.5f, 0.5f, 0.5f, 1}}) {
        Color back = HsvToRgb(RgbToHsv(c));
        EXPECT_NEAR(back.r, c.r, 1e-5);
        EXPECT_NEAR(back.g, c.g, 1e-5);
        EXPECT_NEAR(back.b, c.b, 1e-5);
    }
}

TEST(Bounds, EncapsulateGrowsToContainBoth) {
    // Bounds takes a centre and a size: this box spans -1 to 1 on each axis. The second spans x 4
    // to 6, y -2 to 2 and z -1 to 1.
    Bounds box{{0, 0, 0}, {2, 2, 2}};
    box.Encapsulate(Bounds{{5, 0, 0}, {2, 4, 2}});
    EXPECT_EQ(box.Min(), Vector3(-1, -2, -1));
    EXPECT_EQ(box.Max(), Vector3(6, 2, 1));
}

}  // namespace
