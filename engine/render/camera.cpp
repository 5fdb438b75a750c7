/*
 * Converts points between world, viewport and screen with plain trigonometry instead of matrices,
 * and keeps the list of enabled cameras that Main searches. The pixel conversions go through the
 * viewport ones, which work in the camera's own space. The clip distances play no part in them.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/input/screen.h"

namespace Engine {
namespace {

// The enabled cameras of a run, in the order they were enabled.
class CameraList final : public Service {
public:
    explicit CameraList(Runtime&) {}
    std::vector<Camera*> cameras;
};

float TanHalfFov(float fieldOfView) { return std::tan(fieldOfView * 0.5f * Math::Deg2Rad); }

}  // namespace

Camera::Camera(CameraDef def) : _def(def) { SetFieldOfView(def.fieldOfView); }

Camera* Camera::Main() {
    CameraList* list = Runtime::Current().FindService<CameraList>();
    if (!list) return nullptr;
    for (Camera* camera : list->cameras) {
        if (camera->IsMain()) return camera;
    }
    return nullptr;
}

// Kept off 0 and 180 degrees, where the tangent of the half angle is zero or unbounded and the
// projections break down.
void Camera::SetFieldOfView(float degrees) { _def.fieldOfView = std::clamp(degrees, 1.0f, 179.0f); }

float Camera::Aspect() const { return float(Screen::Width()) / float(Screen::Height()); }

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform& transform = GetTransform();
    Vector3 view = glm::inverse(transform.Rotation()) * (world - transform.Position());
    float tanHalf = TanHalfFov(_def.fieldOfView);
    // A point in the camera's own plane has no projection; keep it finite.
    float depth = std::abs(view.z) < 1e-6f ? (view.z < 0 ? -1e-6f : 1e-6f) : view.z;
    // At 90 degrees tanHalf is 1, so a point 5 up and 10 ahead has ndcY 0.5 and viewport y 0.75.
    float ndcX = view.x / (depth * tanHalf * Aspect());
    float ndcY = view.y / (depth * tanHalf);
    return {(ndcX + 1.0f) * 0.5f, (ndcY + 1.0f) * 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 viewport = WorldToViewportPoint(world);
    return {viewport.x * float(Screen::Width()), viewport.y * float(Screen::Height()), viewport.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    float tanHalf = TanHalfFov(_def.fieldOfView);
    // Undoes WorldToViewportPoint: y 0.75 at depth 10 and 90 degrees gives 5 up again. Depth 0
    // gives the camera's own position.
    Vector3 view((viewport.x * 2.0f - 1.0f) * tanHalf * Aspect() * viewport.z,
                 (viewport.y * 2.0f - 1.0f) * tanHalf * viewport.z, viewport.z);
    const Transform& transform = GetTransform();
    return transform.Position() + transform.Rotation() * view;
}

Ray Camera::ScreenPointToRay(Vector2 pixels) const {
    // Any positive depth would do, since the direction is normalised.
    Vector3 viewport(pixels.x / float(Screen::Width()), pixels.y / float(Screen::Height()), 1.0f);
    Vector3 origin = GetTransform().Position();
    return {origin, Math::Normalize(ViewportToWorldPoint(viewport) - origin)};
}

void Camera::OnEnable() { Runtime::Current().GetService<CameraList>().cameras.push_back(this); }

void Camera::OnDisable() {
    auto& cameras = Runtime::Current().GetService<CameraList>().cameras;
    // Keeps the others in order, which decides which main camera Main finds first.
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

}  // namespace Engine
