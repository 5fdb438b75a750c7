/*
 * Picks one of two local positions by comparing the screen's width-to-height ratio with a
 * threshold.
 */
#include "game/framework_template/camera_resolution_position_fixer.h"

#include "engine/core/transform.h"
#include "engine/input/screen.h"

namespace Brightkit {

Engine::Vector3 CameraResolutionPositionFixer::PositionFor(int width, int height) const {
    // The casts avoid integer division. With 0.56, 1080x1920 gives 0.5625 and the first position;
    // 1080x2160 gives 0.5 and the second.
    return _def.radioFor16_9 < float(width) / float(height) ? _def.positionFor_16_9
                                                            : _def.positionFor_18_9;
}

void CameraResolutionPositionFixer::SwitchCameraPositionByAspectRatio() {
    GetTransform().SetLocalPosition(PositionFor(Engine::Screen::Width(), Engine::Screen::Height()));
}

}  // namespace Brightkit
