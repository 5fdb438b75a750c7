#pragma once
// A point or spot light for the desktop renderer. Data only: it holds what a shader needs
// (kind, colour, intensity, range, cone) and the renderer walks the enabled lights. A spot
// shines along its transform's +Z. Switch a light off with SetEnabled (or its object).

#include <span>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/math.h"

namespace Engine {

enum class LightType { Point, Spot };

struct LightDef {
    LightType type = LightType::Point;
    Color color = Color::White();
    float intensity = 1;   // >= 0
    float range = 10;      // metres, > 0
    float spotAngle = 30;  // full cone angle in degrees, 1..179 (spots only)
};

class Light final : public Component {
public:
    explicit Light(LightDef def = {});

    // The live lights, in the order they were enabled.
    static std::span<Light* const> EnabledLights();

    LightType Type() const { return _def.type; }
    void SetType(LightType type) { _def.type = type; }
    Color GetColor() const { return _def.color; }
    void SetColor(Color color) { _def.color = color; }
    float Intensity() const { return _def.intensity; }
    void SetIntensity(float intensity);
    float Range() const { return _def.range; }
    void SetRange(float metres);
    float SpotAngle() const { return _def.spotAngle; }
    void SetSpotAngle(float degrees);
    Vector3 Direction() const;  // world direction of the cone's axis

    void OnEnable() override;
    void OnDisable() override;

private:
    LightDef _def;
};

}  // namespace Engine
