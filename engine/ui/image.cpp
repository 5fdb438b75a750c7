/*
 * Finds the image's sprite by name and bounds its fill amount.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/sprite_registry.h"

namespace Engine::UI {

const SpriteInfo* Image::Sprite() const {
    return SpriteRegistry::Get().Find(_sprite);
}

void Image::SetFillAmount(float amount) {
    // std::clamp would let NaN through.
    _fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace Engine::UI
