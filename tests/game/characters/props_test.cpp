/*
 * Checks two props: a flashlight that shines for a set time and then reports its stop through a
 * callback, and a gas spray that starts and stops a particle system. The flashlight tests share a
 * fixture with a two-second light and a counter of stops, and run frames up to the edge of that
 * time. They also replay or destroy the flashlight from inside its own callback.
 */
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "game/level_flow/props/flashlight.h"
#include "game/level_flow/props/gas_spray.h"
#include "tests/game/characters/character_scene.h"

namespace CharacterTest {
namespace {

using Shadehold::Props::Flashlight;
using Shadehold::Props::FlashlightDef;

class FlashlightTest : public CharacterScene {
protected:
    FlashlightTest() {
        GameObject& object = GameObject::Create("Flashlight");
        light = &object.AddComponent<Light>();
        ray = &GameObject::Create("Ray", &object.GetTransform());
        flashlight = &object.AddComponent<Flashlight>(
            FlashlightDef{.duration = 2, .light = light, .lightRay = ray});
        runtime.Step();
    }
    bool Shining() const { return light->Enabled() && ray->ActiveSelf(); }

    Light* light = nullptr;
    GameObject* ray = nullptr;
    Flashlight* flashlight = nullptr;
    int stops = 0;
};

TEST_F(FlashlightTest, StartsDarkAndStopsAfterItsDurationOfRealTimeAtAnyTimeScale) {
    EXPECT_FALSE(light->Enabled());
    EXPECT_FALSE(ray->ActiveSelf());
    for (float scale : {1.0f, 0.25f, 0.0f, 2.0f}) {
        SCOPED_TRACE(testing::Message() << "time scale " << scale);
        Time::SetTimeScale(scale);
        stops = 0;
        flashlight->Play([this] { ++stops; });
        EXPECT_TRUE(Shining());
        EXPECT_TRUE(flashlight->IsShining());
        // Two seconds are 16 frames, so the light must survive 15 and go out on the next. At time
        // scale 0 this passes only if the timer counts unscaled time.
        runtime.RunFrames(int(2 / Frame) - 1);
        EXPECT_TRUE(Shining());
        EXPECT_EQ(stops, 0);
        runtime.Step();
        EXPECT_FALSE(Shining());
        EXPECT_FALSE(flashlight->IsShining());
        EXPECT_EQ(stops, 1);
        runtime.RunFrames(4);
        EXPECT_EQ(stops, 1);
    }
}

TEST_F(FlashlightTest, PlayingAgainStartsTheTimeOverAndAStopCallbackMayPlayAgain) {
    flashlight->Play([this] { ++stops; });
    runtime.RunFrames(8);
    // Eight frames have passed, so with the 15 below the first play would have ended long ago had
    // its timer kept running.
    flashlight->Play([this] {
        ++stops;
        // This runs while the stop is being reported, so the flashlight must not clear its state
        // or callback after the call, or the new play would be lost. The new callback brings the
        // count from 1 to 11.
        if (stops == 1) flashlight->Play([this] { stops += 10; });
    });
    runtime.RunFrames(15);
    EXPECT_EQ(stops, 0) << "the first callback was replaced";
    runtime.Step();
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(Shining()) << "played again from its own stop";
    runtime.RunFor(2);
    EXPECT_EQ(stops, 11);
    EXPECT_FALSE(Shining());
}

TEST_F(FlashlightTest, StopEndsItAtOnceAndAStopThatDestroysItIsSafe) {
    Ref<GameObject> object(flashlight->GetGameObject());
    flashlight->Play([&] {
        ++stops;
        // Destroy takes effect later, not inside the call, which is why the flashlight can still
        // be used below until frames run.
        Destroy(*object);
    });
    flashlight->Stop();
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(Shining());
    flashlight->Stop();
    EXPECT_EQ(stops, 1) << "the callback is used once";
    runtime.RunFor(3);
    EXPECT_FALSE(object);
}

TEST(GasSprayProp, PlaysAndStopsItsGas) {
    // Without a fixture the test needs its own runtime, made before any object.
    Runtime runtime;
    GameObject& object = GameObject::Create("Spray");
    ParticleSystem& gas =
        object.AddComponent<ParticleSystem>(ParticleSystemDef{.playOnAwake = false});
    auto& spray = object.AddComponent<Shadehold::Props::GasSpray>(
        Shadehold::Props::GasSprayDef{.gasParticle = &gas});
    spray.Play();
    EXPECT_TRUE(gas.IsPlaying());
    runtime.RunFrames(3);
    EXPECT_TRUE(gas.IsEmitting());
    spray.Stop();
    EXPECT_FALSE(gas.IsPlaying());
}

}  // namespace
}  // namespace CharacterTest
