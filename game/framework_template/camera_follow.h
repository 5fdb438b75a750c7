#pragma once
// Keeps the camera at its first offset from the followed object, closing the given fraction
// of the gap every frame after all other updates.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace Engine {
class GameObject;
}

namespace Brightkit {

struct CameraFollowDef {
    Engine::GameObject* camera = nullptr;  // null: this object
    Engine::GameObject* followObject = nullptr;
    float followSpeed = 0.1f;  // fraction of the gap per frame, clamped to 0..1
    bool isActive = true;
};

class CameraFollow final : public Engine::Component {
public:
    explicit CameraFollow(CameraFollowDef def = {});

    void Follow();
    bool IsActive() const { return _isActive; }
    void SetIsActive(bool isActive) { _isActive = isActive; }
    Engine::Vector3 Offset() const { return _offset; }

    void OnStart() override;
    void OnLateUpdate() override;

private:
    Engine::Transform& CameraTransform() const;

    Engine::Ref<Engine::GameObject> _camera;
    Engine::Ref<Engine::GameObject> _followObject;
    float _followSpeed;
    bool _isActive;
    Engine::Vector3 _movePoint{0};
    Engine::Vector3 _offset{0};
};

}  // namespace Brightkit
