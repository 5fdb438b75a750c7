#pragma once
// A billboard: each frame the object turns to face the scene's main camera (or away from it
// with `inverse`). The camera is looked up on the first frame, which does nothing else.

#include "engine/core/component.h"

namespace Engine {
class Camera;
}

namespace Shadehold::Base {

class LookAtCamera final : public Engine::Component {
public:
    explicit LookAtCamera(bool inverse = false) : _inverse(inverse) {}

    void OnUpdate() override;

private:
    bool _inverse;
    Engine::Ref<Engine::Camera> _mainCamera;
};

}  // namespace Shadehold::Base
