/*
 * Checks that an object turns towards the main camera, or directly away from it, as frames pass.
 * Two objects share one spot and differ in the flag given to the component, so their facings must
 * be opposite. The order of steps matters: the first finds the camera, and later ones turn the
 * objects.
 */
#include "game/characters/look_at_camera.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"

namespace Shadehold::Base {
namespace {

using Engine::GameObject;
using Engine::Vector3;

Vector3 Facing(const GameObject& object) {
    return object.GetTransform().Rotation() * Engine::Math::Forward;
}

TEST(LookAtCamera, FindsTheMainCameraOnItsFirstFrameThenFacesItOrAwayFromIt) {
    Engine::Runtime runtime;
    GameObject& cameraObject = GameObject::Create("Camera");
    cameraObject.GetTransform().SetPosition({0, 2, 10});
    cameraObject.AddComponent<Engine::Camera>(Engine::CameraDef{.main = true});
    GameObject& toward = GameObject::Create("Toward");
    toward.GetTransform().SetPosition({10, 2, 0});
    toward.AddComponent<LookAtCamera>();
    GameObject& away = GameObject::Create("Away");
    away.GetTransform().SetPosition({10, 2, 0});
    away.AddComponent<LookAtCamera>(true);

    runtime.Step();
    EXPECT_LT(glm::length(Facing(toward) - Engine::Math::Forward), 1e-5f)
        << "the first frame only finds the camera";
    runtime.Step();
    // From (10, 2, 0) to the camera at (0, 2, 10) is (-10, 0, 10). Equal heights keep the expected
    // direction level.
    const Vector3 toCamera = glm::normalize(Vector3(-10, 0, 10));
    EXPECT_LT(glm::length(Facing(toward) - toCamera), 1e-4f);
    EXPECT_LT(glm::length(Facing(away) + toCamera), 1e-4f);

    cameraObject.GetTransform().SetPosition({10, 2, -5});  // it follows a moving camera
    runtime.Step();
    EXPECT_LT(glm::length(Facing(toward) - Engine::Math::Back), 1e-4f);

    // The object faced back until now, so the expected forward shows that the rotation is reset
    // rather than kept.
    toward.GetTransform().SetPosition({10, 2, -5});  // on the camera: no direction to face
    runtime.Step();
    EXPECT_LT(glm::length(Facing(toward) - Engine::Math::Forward), 1e-5f);
}

}  // namespace
}  // namespace Shadehold::Base
