#pragma once
// A perspective camera: where the player looks from, and the conversions between world
// points, the viewport (0..1 from the bottom-left corner) and screen pixels (origin at the
// bottom-left corner, as engine/input's Screen). The camera looks along its transform's +Z
// with +Y up. Nothing draws through it yet; the desktop renderer reads it later.

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/math/ray.h"

namespace Engine {

struct CameraDef {
    float fieldOfView = 60.0f;  // vertical, degrees, (0, 180)
    float nearClip = 0.1f;      // world units, > 0
    float farClip = 200.0f;     // world units, > nearClip
    bool main = false;          // a candidate for Camera::Main()
};

class Camera : public Component {
public:
    explicit Camera(CameraDef def = {});

    // The first enabled main camera, in the order cameras were enabled; null when none.
    static Camera* Main();

    float FieldOfView() const { return _def.fieldOfView; }
    void SetFieldOfView(float degrees);
    float NearClip() const { return _def.nearClip; }
    float FarClip() const { return _def.farClip; }
    bool IsMain() const { return _def.main; }
    void SetMain(bool main) { _def.main = main; }
    // Screen width over height.
    float Aspect() const;

    // x, y: where the point shows in the viewport, 0..1 inside it (a point outside the view
    // reads outside 0..1); z: its depth along the camera's forward axis in world units,
    // negative for a point behind the camera (x and y are then mirrored, as with any
    // perspective projection, so callers check z first).
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // The same with x, y in screen pixels.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // The world point at depth `viewport.z` in front of the camera that shows at viewport.xy.
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    // The ray from the camera through a screen pixel.
    Ray ScreenPointToRay(Vector2 pixels) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    CameraDef _def;
};

}  // namespace Engine
