/*
 * Checks that a lamp passes its colour to its light when its object becomes active.
 */
#include "game/level_flow/props/lamp.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/light.h"

namespace Shadehold::Props {
namespace {

TEST(Lamp, ItsLightTakesTheLampsColourWhenCreated) {
    Engine::Runtime runtime;
    Engine::GameObject& object = Engine::GameObject::Create("Lamp");
    // Kept inactive while the lamp is added, so the light can still be seen white before
    // activation sets the colour.
    object.SetActive(false);
    auto& light = object.AddComponent<Engine::Light>();
    const Engine::Color warm{1, 0.7f, 0.4f, 1};
    object.AddComponent<Lamp>(LampDef{.lightColor = warm, .light = &light});
    EXPECT_EQ(light.GetColor(), Engine::Color::White());
    object.SetActive(true);
    EXPECT_EQ(light.GetColor(), warm);
}

}  // namespace
}  // namespace Shadehold::Props
