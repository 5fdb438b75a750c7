// The autopilot sees and hears as a person does: a figure behind a wall, behind the camera
// or in the dark beyond the fog does not show, one in the open or under a lamp does; a sound
// behind the listener is heard behind, one to its right on the right, one through a wall
// quieter and farther off; clip names sort into the hunter's and the survivors' sounds; the
// air is the luminance of the level's lighting.

#include "content/autopilot/perception.h"

#include <gtest/gtest.h>

#include <cmath>

#include "content/levels/level_plan.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"

using namespace Shadehold::Autopilot;
using Engine::Vector3;

namespace {

// The level's air of a dark cellar: a faint ambient light and fog.
constexpr PerceivedAir Cellar{.ambient = 0.06f, .fog = 0.02f, .fogDensity = 0.06f};

// A figure 1.8 m tall standing with its feet at `feet`.
FigureLook FigureAt(Vector3 feet) {
    return {.bounds = {.center = feet + Vector3(0, 0.9f, 0), .size = {0.6f, 1.8f, 0.6f}},
            .albedo = 0.5f};
}

class PerceptionTest : public testing::Test {
protected:
    PerceptionTest() {
        Engine::GameObject& eye = Engine::GameObject::Create("Eye");
        eye.GetTransform().SetPosition({0, 1.6f, 0});  // looking along +Z
        camera = &eye.AddComponent<Engine::Camera>(Engine::CameraDef{.main = true});
    }

    void AddWall(float z) {
        Engine::GameObject& wall = Engine::GameObject::Create("Wall");
        wall.GetTransform().SetPosition({0, 1.5f, z});
        wall.AddComponent<Engine::BoxCollider>(Engine::BoxColliderDef{.size = {6, 3, 0.2f}});
        Engine::Physics::SyncTransforms();
    }

    void AddLamp(Vector3 at) {
        Engine::GameObject& lamp = Engine::GameObject::Create("Lamp");
        lamp.GetTransform().SetPosition(at);
        lamp.AddComponent<Engine::Light>(Engine::LightDef{.intensity = 1.1f, .range = 8});
    }

    bool Shows(Vector3 feet) const {
        return FigureShows(*camera, FigureAt(feet), Engine::Light::EnabledLights(), Cellar);
    }

    Engine::Runtime runtime;
    Engine::Camera* camera = nullptr;
};

TEST_F(PerceptionTest, AFigureShowsInTheOpenButNotBehindAWallOrBehindTheCamera) {
    AddLamp({0, 2.5f, 6});
    EXPECT_TRUE(Shows({0, 0, 6})) << "in the open under the lamp";
    EXPECT_TRUE(Shows({1.5f, 0, 6})) << "a little to the side";
    EXPECT_FALSE(Shows({0, 0, -6})) << "behind the camera";
    EXPECT_FALSE(Shows({20, 0, 2})) << "far outside the view";
    AddWall(3);
    EXPECT_FALSE(Shows({0, 0, 6})) << "a survivor behind a wall";
}

TEST_F(PerceptionTest, AFigureInTheDarkBeyondTheFogDoesNotShowUnderALampItDoes) {
    EXPECT_FALSE(Shows({0, 0, 25})) << "unlit, 25 m into the fog";
    EXPECT_TRUE(Shows({0, 0, 3})) << "unlit but close: the ambient light shows it";
    AddLamp({0, 2.5f, 25});
    EXPECT_TRUE(Shows({0, 0, 25})) << "the same place under a lamp";
    FigureLook glowing = FigureAt({0, 0, 40});
    glowing.emission = 0.8f;
    EXPECT_TRUE(FigureShows(*camera, glowing, {}, Cellar)) << "glowing eyes show in the dark";
}

TEST_F(PerceptionTest, TheLampsLightFallsOffToNothingAtItsRange) {
    AddLamp({0, 0, 0});
    EXPECT_FLOAT_EQ(LightAt({0, 0, 9}, Engine::Light::EnabledLights(), Cellar), Cellar.ambient);
    EXPECT_GT(LightAt({0, 0, 2}, Engine::Light::EnabledLights(), Cellar),
              LightAt({0, 0, 5}, Engine::Light::EnabledLights(), Cellar));
}

// A rolloff of 1 at the listener to 0 at 20 m.
float Linear(float distance) {
    return std::max(0.0f, 1 - distance / 20);
}

TEST_F(PerceptionTest, ASoundIsHeardFromWhereItIsAndAWallMufflesIt) {
    const Engine::Transform& ear = camera->GetTransform();
    struct Case {
        const char* name;
        Vector3 source;
        float bearing;
        bool behind;
    };
    for (const Case& c : {Case{"ahead", {0, 1.6f, 5}, 0, false},
                          Case{"behind", {0, 1.6f, -5}, 180, true},
                          Case{"right", {5, 1.6f, 0}, 90, false},
                          Case{"behind left", {-3, 1.6f, -4}, -143.13f, true}}) {
        const float distance = glm::length(c.source - ear.Position());
        const HeardSound heard = Hear(ear, c.source, Linear(distance), 0, Linear);
        EXPECT_NEAR(std::abs(heard.bearing), std::abs(c.bearing), 0.5f) << c.name;
        if (std::abs(c.bearing) < 179) {
            EXPECT_NEAR(heard.bearing, c.bearing, 0.5f) << c.name;
        }
        EXPECT_EQ(IsBehind(heard), c.behind) << c.name;
        EXPECT_FALSE(heard.muffled) << c.name;
        EXPECT_NEAR(heard.distance, distance, 0.05f) << c.name;
        EXPECT_NEAR(glm::length(heard.guessedAt - c.source), 0, 0.1f) << c.name;
    }
    // Off by a localisation error: heard 30 degrees to the side.
    EXPECT_NEAR(Hear(ear, {0, 1.6f, -5}, Linear(5), 30, Linear).bearing, 210, 0.5f);

    AddWall(2.5f);
    const HeardSound muffled = Hear(ear, {0, 1.6f, 5}, Linear(5), 0, Linear);
    EXPECT_TRUE(muffled.muffled);
    EXPECT_LT(muffled.loudness, Linear(5) * 0.5f);
    EXPECT_GT(muffled.distance, 6) << "a muffled sound seems farther";
}

TEST(PerceivedAirTest, TheAirIsTheLuminanceOfTheLevelsLighting) {
    const PerceivedAir unlit = AirOf(Shadehold::Content::LevelLighting{});
    EXPECT_NEAR(unlit.ambient, PerceivedAir{}.ambient, 1e-4f) << "the default is a plain level's";
    EXPECT_NEAR(unlit.fog, PerceivedAir{}.fog, 1e-4f);
    EXPECT_EQ(unlit.fogDensity, PerceivedAir{}.fogDensity);
    const PerceivedAir green = AirOf({.ambient = {0, 1, 0, 1}, .fogDensity = 0.2f});
    EXPECT_NEAR(green.ambient, 0.7152f, 1e-4f);
    EXPECT_EQ(green.fogDensity, 0.2f);
}

TEST(SoundKindTest, ClipNamesSortIntoTheSidesByTheirSound) {
    EXPECT_EQ(SoundKindOf("shade_hunting"), SoundKind::Hunter);
    EXPECT_EQ(SoundKindOf("maw_chasing"), SoundKind::Hunter);
    EXPECT_EQ(SoundKindOf("hunter_step_1"), SoundKind::Hunter);
    EXPECT_EQ(SoundKindOf("survivor_step_2"), SoundKind::Survivor);
    EXPECT_EQ(SoundKindOf("lobby_music"), SoundKind::Other);
}

}  // namespace
