/*
 * Checks that a pumpkin fades in the alpha of one material slot over a quarter of a second, on a
 * copy of its own. The eyes begin fully clear, are sampled partway and at the end of the fade, and
 * the shared material is looked at last to show it was not written to.
 */
#include "game/level_flow/props/pumpkin.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/renderer.h"

namespace Shadehold::Props {
namespace {

TEST(Pumpkin, ItsEyesFadeInOverAQuarterSecondOnItsOwnMaterial) {
    Engine::Runtime runtime({.frameTime = 0.05f});
    auto body = std::make_shared<Engine::Material>(Engine::Material{.name = "body"});
    auto eyes = std::make_shared<Engine::Material>(
        Engine::Material{.name = "eyes", .color = {1, 0.8f, 0.2f, 0}});
    Engine::GameObject& object = Engine::GameObject::Create("Pumpkin");
    auto& renderer =
        object.AddComponent<Engine::Renderer>(Engine::RendererDef{.materials = {body, eyes}});
    auto& pumpkin =
        object.AddComponent<Pumpkin>(PumpkinDef{.renderer = &renderer, .materialIndex = 1});
    // The eyes' material is read only after this frame, which lets the pumpkin start.
    runtime.Step();
    ASSERT_NE(pumpkin.EyesMaterial(), nullptr);
    EXPECT_NE(pumpkin.EyesMaterial(), eyes) << "an own instance";
    EXPECT_EQ(pumpkin.EyesMaterial()->color.a, 0);

    pumpkin.FireEyes();
    // Two frames of 0.05 s fall inside the fade; the three that follow bring the total to 0.25 s,
    // its full length.
    runtime.RunFor(0.1f);
    const float partway = pumpkin.EyesMaterial()->color.a;
    EXPECT_GT(partway, 0);
    EXPECT_LT(partway, 1);
    runtime.RunFor(0.15f);
    EXPECT_FLOAT_EQ(pumpkin.EyesMaterial()->color.a, 1);
    EXPECT_FLOAT_EQ(pumpkin.EyesMaterial()->color.r, 1) << "only the alpha changes";
    EXPECT_EQ(eyes->color.a, 0) << "the shared material stays clear";
}

}  // namespace
}  // namespace Shadehold::Props
