#pragma once
// Places its camera by the screen's shape every frame: wider than the 16:9 portrait ratio
// (width ÷ height above the threshold) takes the first position, narrower screens the second.

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace Brightkit {

struct CameraResolutionPositionFixerDef {
    Engine::Vector3 positionFor_16_9{0};
    Engine::Vector3 positionFor_18_9{0};
    float radioFor16_9 = 0.56f;
};

class CameraResolutionPositionFixer final : public Engine::Component {
public:
    explicit CameraResolutionPositionFixer(CameraResolutionPositionFixerDef def = {}) : _def(def) {}

    // The position for a screen of that size.
    Engine::Vector3 PositionFor(int width, int height) const;
    // Moves the object (local position) to the position for the current screen.
    void SwitchCameraPositionByAspectRatio();

    void OnUpdate() override { SwitchCameraPositionByAspectRatio(); }

private:
    CameraResolutionPositionFixerDef _def;
};

}  // namespace Brightkit
