/*
 * Checks the list of enabled lights and the limits put on a light's values. The list keeps the
 * order in which the lights were added and leaves out a light whose switch is off or whose object
 * is inactive or destroyed.
 */
#include "engine/render/light.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace Engine {
namespace {

std::vector<Light*> Enabled() {
    auto lights = Light::EnabledLights();
    return {lights.begin(), lights.end()};
}

TEST(Light, TheEnabledListFollowsTheSwitchAndTheObject) {
    Runtime runtime;
    EXPECT_TRUE(Light::EnabledLights().empty());
    auto& lamp = GameObject::Create("Lamp").AddComponent<Light>();
    auto& torch =
        GameObject::Create("Torch").AddComponent<Light>(LightDef{.type = LightType::Spot});
    EXPECT_EQ(Enabled(), (std::vector<Light*>{&lamp, &torch}));
    lamp.SetEnabled(false);
    EXPECT_EQ(Enabled(), (std::vector<Light*>{&torch}));
    torch.GetGameObject().SetActive(false);
    EXPECT_TRUE(Enabled().empty());
    lamp.SetEnabled(true);
    // The lamp was switched on again first, so that its destruction is what empties the list; the
    // torch's object is still inactive.
    Destroy(lamp.GetGameObject());
    runtime.Step();
    EXPECT_TRUE(Enabled().empty());
}

TEST(Light, ValuesStayInRangeAndASpotShinesAlongItsForwardAxis) {
    Runtime runtime;
    GameObject& object = GameObject::Create("Torch");
    object.GetTransform().SetEulerAngles({0, 90, 0});
    auto& light = object.AddComponent<Light>(LightDef{
        .type = LightType::Spot, .color = Color::Red(), .intensity = -2, .spotAngle = 400});
    // Values outside the range are clamped: -2 becomes 0 and 400 becomes 179.
    EXPECT_EQ(light.Intensity(), 0.0f);
    EXPECT_EQ(light.SpotAngle(), 179.0f);
    EXPECT_EQ(light.GetColor(), Color::Red());
    light.SetRange(-1);
    EXPECT_GT(light.Range(), 0.0f);
    light.SetIntensity(3);
    EXPECT_EQ(light.Intensity(), 3.0f);
    const Vector3 direction = light.Direction();
    // A yaw of 90 degrees turns forward from +z to +x.
    EXPECT_NEAR(direction.x, 1, 1e-5f);
    EXPECT_NEAR(direction.z, 0, 1e-5f);
}

}  // namespace
}  // namespace Engine
