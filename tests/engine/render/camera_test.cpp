/*
 * Checks the camera's conversions between world, viewport and screen, and which camera counts as
 * the main one. The fixture sets a 1000 by 500 screen and puts a main camera at (0, 2, 0) with a
 * 90 degree view, and the expected numbers follow from that setup.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/screen.h"

using namespace Engine;

namespace {

class CameraTest : public testing::Test {
protected:
    CameraTest() {
        Screen::SetSize(1000, 500);
        GameObject& object = GameObject::Create("Camera");
        object.GetTransform().SetPosition({0, 2, 0});
        camera = &object.AddComponent<Camera>(CameraDef{.fieldOfView = 90, .main = true});
    }
    // A member, so it exists before the constructor body creates the game object.
    Runtime runtime;
    Camera* camera = nullptr;
};

TEST_F(CameraTest, ProjectsWorldPointsToViewportAndPixelsWithDepth) {
    struct Case {
        Vector3 world;
        Vector3 viewport;
    };
    // With a 90 degree vertical view, tan(45) = 1: at depth 4 the view spans y ±4, x ±8.
    const Case cases[] = {
        {{0, 2, 4}, {0.5f, 0.5f, 4}},   // straight ahead: the centre
        {{8, 6, 4}, {1.0f, 1.0f, 4}},   // top-right corner
        {{-4, 0, 4}, {0.25f, 0.25f, 4}},
        {{0, 2, -3}, {0.5f, 0.5f, -3}},  // behind: negative depth
    };
    // The third case by hand: (-4, 0, 4) lies 4 left of and 2 below the view axis, so x is (-4 +
    // 8) / 16 = 0.25 and y is (-2 + 4) / 8 = 0.25.
    for (const Case& c : cases) {
        Vector3 v = camera->WorldToViewportPoint(c.world);
        EXPECT_NEAR(v.x, c.viewport.x, 1e-5f);
        EXPECT_NEAR(v.y, c.viewport.y, 1e-5f);
        EXPECT_NEAR(v.z, c.viewport.z, 1e-5f);
    }
    Vector3 pixels = camera->WorldToScreenPoint({8, 6, 4});
    EXPECT_NEAR(pixels.x, 1000, 1e-3f);
    EXPECT_NEAR(pixels.y, 500, 1e-3f);
}

TEST_F(CameraTest, FollowsItsTransformAndRoundTripsThroughTheScreen) {
    camera->GetTransform().SetRotation(Math::Euler(0, 90, 0));  // looks along +X
    Vector3 ahead = camera->WorldToViewportPoint({5, 2, 0});
    EXPECT_NEAR(ahead.x, 0.5f, 1e-5f);
    EXPECT_NEAR(ahead.z, 5, 1e-5f);
    Vector3 world(6, 3, -1.5f);
    Vector3 screen = camera->WorldToScreenPoint(world);
    Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
    // Going along the ray by the distance from its origin to the point lands on the point only if
    // the ray passes through it and its direction has unit length.
    Vector3 along = ray.origin + ray.direction * glm::length(world - ray.origin);
    EXPECT_LT(glm::length(along - world), 1e-3f);
    Vector3 back = camera->ViewportToWorldPoint(camera->WorldToViewportPoint(world));
    EXPECT_LT(glm::length(back - world), 1e-3f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledMainCamera) {
    EXPECT_EQ(Camera::Main(), camera);
    Camera& other = GameObject::Create("Other").AddComponent<Camera>(CameraDef{.main = true});
    GameObject::Create("Plain").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &other);
    other.GetGameObject().SetActive(false);
    // The camera on "Plain" is still enabled here, but it was made without the main flag.
    EXPECT_EQ(Camera::Main(), nullptr) << "a camera that is not main never stands in";
}

}  // namespace
