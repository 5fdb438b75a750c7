/*
 * Turns its object along the line to the main camera each frame, keeping a reference to the camera
 * and looking it up again whenever that reference is empty.
 */
#include "game/characters/look_at_camera.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"

namespace Shadehold::Base {

void LookAtCamera::OnUpdate() {
    Engine::Camera* camera = _mainCamera.Get();
    if (!camera) {
        _mainCamera = Engine::Camera::Main();
        return;
    }
    Engine::Transform& transform = GetTransform();
    const Engine::Vector3 toCamera = camera->GetTransform().Position() - transform.Position();
    const float length = glm::length(toCamera);
    // Avoids dividing by a length near zero when the camera sits at the object's position.
    const Engine::Vector3 direction = length < 0.00001f ? Engine::Vector3(0) : toCamera / length;
    transform.SetRotation(Engine::Math::LookRotation(_inverse ? -direction : direction));
}

}  // namespace Shadehold::Base
