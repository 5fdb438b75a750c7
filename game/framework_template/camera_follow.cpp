/*
 * Records the offset to the target once at start, then moves the camera towards target plus offset
 * in each late update while active.
 */
#include "game/framework_template/camera_follow.h"

#include "engine/core/game_object.h"

namespace Brightkit {

CameraFollow::CameraFollow(CameraFollowDef def)
    : _camera(def.camera),
      _followObject(def.followObject),
      _followSpeed(def.followSpeed),
      _isActive(def.isActive) {}

Engine::Transform& CameraFollow::CameraTransform() const {
    const Engine::GameObject* camera = _camera.Get();
    return camera ? camera->GetTransform() : GetTransform();
}

void CameraFollow::OnStart() {
    if (const Engine::GameObject* target = _followObject.Get())
        _offset = GetTransform().Position() - target->GetTransform().Position();
}

void CameraFollow::OnLateUpdate() {
    if (_isActive) Follow();
}

// With this object as the camera and speed 0.1, a gap of 10 shrinks to 9, then 8.1. The step is
// per frame, so a higher frame rate closes the gap faster.
void CameraFollow::Follow() {
    const Engine::GameObject* target = _followObject.Get();
    if (!target) return;
    _movePoint =
        Engine::Math::Lerp(GetTransform().Position(), target->GetTransform().Position() + _offset,
                           Engine::Math::Clamp01(_followSpeed));
    CameraTransform().SetPosition(_movePoint);
}

}  // namespace Brightkit
