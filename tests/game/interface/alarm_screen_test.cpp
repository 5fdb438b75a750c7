// The alarm pulse: the distance, the sight ray (walls unless ignored, nothing hit keeps the
// pulse as it was), one pulse at a time, and idling until initialised.
#include "game/interface/gameplay/alarm_screen.h"

#include <gtest/gtest.h>

#include "engine/physics/physics.h"
#include "engine/tween/tween_manager.h"
#include "tests/game/interface/gameplay_test_util.h"

using namespace GameplayTest;
using Shadehold::UserInterface::Gameplay::AlarmScreen;
using Shadehold::UserInterface::Gameplay::AlarmScreenDef;

namespace {

// The alpha differs from both 0 and the peak of 0.6, so an image the alarm never touched can be
// told from one it cleared.
constexpr Color AlarmRed{0.9f, 0.1f, 0.1f, 0.25f};

// The player's survivor at the origin, the hunter along +Z, the alarm image over the screen.
class AlarmTest : public Fixture {
public:
    // Walls are ignored or not from construction on, so tests pass the choice in here. The alarm
    // is left uninitialised, and a test calls Initialize when it wants the alarm to start
    // watching.
    explicit AlarmTest(bool ignoreWalls) {
        image = &UiTest::MakeImage("Alarm", canvas, {0, 0}, {100, 100});
        image->SetColor(AlarmRed);
        alarm = &image->GetGameObject().AddComponent<AlarmScreen>(
            AlarmScreenDef{.alarmImage = image,
                           .frequency = 0.5f,
                           .distance = 10,
                           .ignoreWalls = ignoreWalls,
                           .maxAlpha = 0.6f});
        survivor = &MakeSurvivor("Player", Color::White());
        hunter = &MakeHunter({0, 0, 5});
    }
    void PlaceHunter(float z) {
        hunter->GetTransform().SetPosition({0, 0, z});
        // Moving a transform does not by itself move its collider in the physics world before the
        // next sync, and the sight ray would otherwise test the old place.
        Physics::SyncTransforms();
    }
    void AddWall(float z) {
        GameObject& wall = GameObject::Create("Wall");
        wall.GetTransform().SetPosition({0, 1, z});
        // Four units wide and high but only 0.2 thick, so it covers the line between the two
        // characters without reaching either of them.
        wall.AddComponent<BoxCollider>(BoxColliderDef{.size = {4, 4, 0.2f}});
        Physics::SyncTransforms();
    }
    int ActiveTweens() { return runtime.GetService<Tweening::TweenManager>().ActiveCount(); }

    // Plain pointers into the fixture's scene. A test that destroys an object must not use its
    // pointer afterwards.
    Image* image = nullptr;
    AlarmScreen* alarm = nullptr;
    Survivor* survivor = nullptr;
    Hunter* hunter = nullptr;
};

struct SightCase {
    const char* name;
    float hunterZ;
    bool ignoreWalls;
    bool wall;  // a wall halfway between the two
    bool pulses;
};

// Does not derive from AlarmTest, whose constructor needs a value from the parameter. The test
// body builds one itself.
class AlarmSightTest : public testing::TestWithParam<SightCase> {};

TEST_P(AlarmSightTest, PulsesOnlyWithinTheRadiusAndInSightUnlessWallsAreIgnored) {
    const SightCase& c = GetParam();
    AlarmTest test(c.ignoreWalls);
    test.PlaceHunter(c.hunterZ);
    if (c.wall) test.AddWall(c.hunterZ / 2);
    test.alarm->Initialize(test.survivor, test.hunter);
    // Half of one 0.5 second fade, so a running pulse is partway up towards 0.6.
    test.runtime.RunFor(0.25f);
    EXPECT_EQ(test.alarm->IsPulsing(), c.pulses);
    if (c.pulses) {
        EXPECT_GT(test.image->Alpha(), 0.1f);
    } else {
        EXPECT_FLOAT_EQ(test.image->Alpha(), AlarmRed.a) << "never started, never touched";
    }
}

// A distance of exactly 10 still counts as within reach, while 10.5 does not. Ignoring walls
// removes only the sight check: the far hunter stays silent either way.
INSTANTIATE_TEST_SUITE_P(AlarmScreen, AlarmSightTest,
                         testing::Values(SightCase{"FarInSight", 10.5f, false, false, false},
                                         SightCase{"FarIgnoringWalls", 10.5f, true, false, false},
                                         SightCase{"AtTheRadius", 10, false, false, true},
                                         SightCase{"NearInSight", 5, false, false, true},
                                         SightCase{"NearBehindAWall", 5, false, true, false},
                                         SightCase{"NearBehindAWallIgnoringWalls", 5, true, true,
                                                   true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AlarmScreen, APulseYoyosBetweenZeroAndThePeakAndIsNeverRestarted) {
    AlarmTest test(true);
    // Started by hand, without Initialize, so no frame update asks for a start or a stop while the
    // first part runs.
    test.alarm->StartScreenAnimation();
    // Starting drops the alpha from 0.25 to 0 at once, so the fade begins from nothing whatever
    // the image showed before.
    EXPECT_FLOAT_EQ(test.image->Alpha(), 0);
    EXPECT_FLOAT_EQ(test.image->GetColor().r, AlarmRed.r) << "only the alpha changes";
    // Later counts are compared with this one, so the test does not depend on how many tweens a
    // pulse is made of.
    const int tweens = test.ActiveTweens();
    test.runtime.RunFor(0.25f);
    const float rising = test.image->Alpha();
    EXPECT_GT(rising, 0.1f);
    for (int i = 0; i < 5; ++i) test.alarm->StartScreenAnimation();
    EXPECT_FLOAT_EQ(test.image->Alpha(), rising);
    EXPECT_EQ(test.ActiveTweens(), tweens);

    test.alarm->Initialize(test.survivor, test.hunter);  // in reach: every frame asks to start
    // Together with the earlier 0.25 this makes 0.51 seconds, just past the end of the 0.5 second
    // fade. A pulse restarted by the frames in between would still be near 0.
    test.runtime.RunFor(0.26f);
    EXPECT_NEAR(test.image->Alpha(), 0.6f, 0.05f) << "at the peak after one fade";
    // At 1.01 seconds the way back down is complete.
    test.runtime.RunFor(0.5f);
    EXPECT_LT(test.image->Alpha(), 0.05f) << "back down, not started again";
    EXPECT_EQ(test.ActiveTweens(), tweens);
}

TEST(AlarmScreen, StoppingClearsTheImageOnlyOnceAPulseWasStarted) {
    AlarmTest test(true);
    // With no pulse ever started there is nothing to clear, so the image keeps the alpha it was
    // given.
    test.alarm->StopScreenAnimation();
    EXPECT_FLOAT_EQ(test.image->Alpha(), AlarmRed.a);
    test.alarm->StartScreenAnimation();
    test.runtime.RunFor(0.3f);
    test.alarm->StopScreenAnimation();
    EXPECT_FLOAT_EQ(test.image->Alpha(), 0);
    EXPECT_FALSE(test.alarm->IsPulsing());
    // Lets more time pass to show that the fade was really ended: a tween still alive would raise
    // the alpha again.
    test.runtime.RunFor(0.3f);
    EXPECT_FLOAT_EQ(test.image->Alpha(), 0);
}

TEST(AlarmScreen, AHunterWalkingAwayStopsThePulse) {
    AlarmTest test(false);
    test.alarm->Initialize(test.survivor, test.hunter);
    test.runtime.RunFor(0.2f);
    ASSERT_TRUE(test.alarm->IsPulsing());
    // One unit beyond the radius of 10. A single frame must be enough to end the pulse and clear
    // the image.
    test.PlaceHunter(11);
    test.runtime.Step();
    EXPECT_FALSE(test.alarm->IsPulsing());
    EXPECT_FLOAT_EQ(test.image->Alpha(), 0);
}

TEST(AlarmScreen, ARayThatHitsNothingKeepsThePulseAsItWas) {
    AlarmTest test(false);
    // The hunter stays in range, but the ray now has nothing to hit. That is neither a sighting
    // nor a blocked view, so the alarm must leave the pulse alone in both directions.
    test.hunter->GetComponent<Collider>()->SetEnabled(false);  // nothing on the ray
    test.alarm->Initialize(test.survivor, test.hunter);

    // Started by hand, as the ray can no longer start it. Staying on shows that an empty ray does
    // not stop a pulse.
    test.alarm->StartScreenAnimation();
    test.runtime.RunFor(0.3f);
    EXPECT_TRUE(test.alarm->IsPulsing());

    // The same in reverse: after a stop, an empty ray must not start the pulse again.
    test.alarm->StopScreenAnimation();
    test.runtime.RunFor(0.3f);
    EXPECT_FALSE(test.alarm->IsPulsing());
    EXPECT_FLOAT_EQ(test.image->Alpha(), 0);
}

TEST(AlarmScreen, StaysIdleUntilInitialisedAndAgainAfterBeingDisabled) {
    AlarmTest test(true);
    // The hunter is already 5 units away and walls are ignored, so only the missing Initialize
    // keeps the alarm quiet.
    test.runtime.RunFor(0.2f);
    EXPECT_FALSE(test.alarm->IsPulsing());

    test.alarm->Initialize(test.survivor, test.hunter);
    test.runtime.RunFor(0.2f);
    ASSERT_TRUE(test.alarm->IsPulsing());

    // Disabling ends the pulse, clears the image and also forgets the two characters.
    test.alarm->SetEnabled(false);
    EXPECT_FALSE(test.alarm->IsInitialized());
    EXPECT_FALSE(test.alarm->IsPulsing());
    EXPECT_FLOAT_EQ(test.image->Alpha(), 0);
    // Enabling alone does not resume the watch, although the hunter is still in reach. Whoever
    // enables the alarm again has to call Initialize again.
    test.alarm->SetEnabled(true);
    test.runtime.RunFor(0.2f);
    EXPECT_FALSE(test.alarm->IsPulsing());
}

TEST(AlarmScreen, ADestroyedHunterStopsThePulse) {
    AlarmTest test(true);
    test.alarm->Initialize(test.survivor, test.hunter);
    test.runtime.RunFor(0.2f);
    ASSERT_TRUE(test.alarm->IsPulsing());
    // The alarm was handed this hunter and is not told that it is going away, so it has to notice
    // for itself and end the pulse.
    Destroy(test.hunter->GetGameObject());
    test.runtime.RunFrames(2);
    EXPECT_FALSE(test.alarm->IsPulsing());
}

}  // namespace

// The alarm grows as the hunter nears, walls or not: the glow deepens and the pulse's image
// closes in from the edges; past the radius there is neither.
TEST(AlarmScreen, GrowsWithTheHuntersNearnessThroughWallsToo) {
    AlarmTest test(false);
    Image& glow = UiTest::MakeImage("Glow", test.canvas, {0, 0}, {100, 100});
    // Starts fully transparent, so any glow seen below was put there by the alarm.
    glow.SetColor({1, 0, 0, 0});
    // A second alarm on the same image object. The one made by the fixture has no glow and is
    // never initialised, so it stays idle and does not disturb the readings.
    AlarmScreen& alarm = test.image->GetGameObject().AddComponent<AlarmScreen>(
        AlarmScreenDef{.alarmImage = test.image, .distance = 10, .glowImage = &glow, .glowDistance = 10});
    // Nearer than the closest hunter position, 1.5, so the wall stands between the two at each
    // step of the loop.
    test.AddWall(1);
    alarm.Initialize(test.survivor, test.hunter);
    // Starting values that any first reading would beat. The loop begins out of range at 12, so
    // the step at 9 is compared with the readings taken there.
    float lastGlow = -1, lastScale = 1e9f;
    // Walks the hunter in from beyond the radius. Each step within range must glow more strongly
    // and show a smaller scale than the step before.
    for (float z : {12.0f, 9.0f, 6.0f, 3.0f, 1.5f}) {
        test.PlaceHunter(z);
        test.runtime.Step();
        SCOPED_TRACE(z);
        const float scale = test.image->GetTransform().LocalScale().x;
        if (z > 10) {
            EXPECT_FLOAT_EQ(alarm.Nearness(), 0);
            EXPECT_FLOAT_EQ(glow.Alpha(), 0);
        } else {
            EXPECT_GE(glow.Alpha(), 0.12f) << "on at once, clear from the first";
            EXPECT_GT(glow.Alpha(), lastGlow);
            EXPECT_LT(scale, lastScale);
        }
        lastGlow = glow.Alpha();
        lastScale = scale;
    }
    // Read after the loop, with the hunter left at 1.5 of the 10 units.
    EXPECT_GT(alarm.Nearness(), 0.8f);
    EXPECT_FALSE(alarm.IsPulsing()) << "the wall still hides it from the pulse";
}
