/*
 * Holds one light's settings within usable ranges and lists the light while it is enabled.
 */
#include "engine/render/light.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/enabled_list_internal.h"

namespace Engine {

using LightList = Detail::EnabledList<Light>;

Light::Light(LightDef def) : _def(def) {
    SetIntensity(def.intensity);
    SetRange(def.range);
    SetSpotAngle(def.spotAngle);
}

// The span looks into the list's own storage: enabling or disabling a light can invalidate it, so
// fetch it anew each time.
std::span<Light* const> Light::EnabledLights() {
    return LightList::Items();
}

void Light::SetIntensity(float intensity) {
    // NaN or infinity leaves the old value; a negative one becomes 0.
    if (std::isfinite(intensity)) _def.intensity = std::max(0.0f, intensity);
}

void Light::SetRange(float metres) {
    if (std::isfinite(metres)) _def.range = std::max(0.01f, metres);
}

void Light::SetSpotAngle(float degrees) {
    if (std::isfinite(degrees)) _def.spotAngle = std::clamp(degrees, 1.0f, 179.0f);
}

Vector3 Light::Direction() const {
    return GetTransform().Rotation() * Vector3(0, 0, 1);
}

void Light::OnEnable() {
    LightList::Add(*this);
}
void Light::OnDisable() {
    LightList::Remove(*this);
}

}  // namespace Engine
