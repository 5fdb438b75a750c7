/*
 * Runs a lamp frame by frame and checks when it switches and that its light and its renderer's
 * material change together. The lamp begins lit, goes dark on the first frame, and from then on
 * the test records the game time of each change. The gaps between those times are then held
 * against the interval range the lamp was given.
 */
#include "game/level_flow/props/blinking_lamp.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"

namespace Shadehold::Effects {
namespace {

using Engine::GameObject;

constexpr float Frame = 0.125f;

TEST(BlinkingLamp, StartsLitGoesDarkOnTheFirstFrameThenSwitchesAtRandomIntervals) {
    // The fixed seed makes the drawn intervals the same on each run, so the spread checked at the
    // end does not vary.
    Engine::Runtime runtime({.seed = 3, .frameTime = Frame});
    auto on = std::make_shared<Engine::Material>(Engine::Material{.name = "on"});
    auto off = std::make_shared<Engine::Material>(Engine::Material{.name = "off"});
    GameObject& object = GameObject::Create("Lamp");
    auto& renderer = object.AddComponent<Engine::Renderer>(Engine::RendererDef{.materials = {on}});
    auto& light = object.AddComponent<Engine::Light>();
    const Tools::MinMaxFloat interval{.Min = 0.3f, .Max = 1.1f};
    auto& lamp = object.AddComponent<BlinkingLamp>(BlinkingLampDef{.lampRenderer = &renderer,
                                                                   .blinkInterval = interval,
                                                                   .onMaterial = on,
                                                                   .offMaterial = off,
                                                                   .light = &light});
    EXPECT_TRUE(lamp.LightOn());

    runtime.Step();
    EXPECT_FALSE(lamp.LightOn()) << "dark on the first frame after the clock passed zero";
    EXPECT_FALSE(light.Enabled());
    EXPECT_EQ(renderer.SharedMaterial(), off);

    // Measuring begins at the first dark frame, which leaves the lit start out. Thirty recorded
    // times give 29 gaps.
    std::vector<float> switches{Engine::Time::GameTime()};
    bool state = lamp.LightOn();
    while (switches.size() < 30) {
        runtime.Step();
        if (lamp.LightOn() == state) continue;
        state = lamp.LightOn();
        switches.push_back(Engine::Time::GameTime());
        EXPECT_EQ(light.Enabled(), state);
        EXPECT_EQ(renderer.SharedMaterial(), state ? on : off);
    }
    // Both start outside the range a gap can have, so the first gap replaces them.
    float shortest = 100, longest = 0;
    for (size_t i = 1; i < switches.size(); ++i) {
        const float gap = switches[i] - switches[i - 1];
        shortest = std::min(shortest, gap);
        longest = std::max(longest, gap);
    }
    // A switch comes on the first frame past its interval.
    EXPECT_GT(shortest, interval.Min);
    // A change is only seen on a frame, so a drawn 1.1 s shows up at 1.125 s. One frame on top of
    // the maximum is the limit, and the small extra absorbs float rounding.
    EXPECT_LE(longest, interval.Max + Frame + 1e-4f);
    EXPECT_GT(longest - shortest, 2 * Frame) << "the intervals are drawn, not fixed";
}

}  // namespace
}  // namespace Shadehold::Effects
