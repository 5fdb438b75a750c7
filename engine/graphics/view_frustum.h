#pragma once
// Graphics-internal: the six planes of a view-projection matrix, to skip boxes out of view.

#include <array>

#include "engine/math/math.h"

namespace Engine::Detail {

class ViewFrustum {
public:
    explicit ViewFrustum(const Matrix4& viewProjection);
    // False only when the box lies wholly outside one plane (a box near a corner may pass).
    bool Overlaps(Vector3 min, Vector3 max) const;

private:
    std::array<Vector4, 6> _planes;  // inside: dot(plane.xyz, p) + plane.w >= 0
};

}  // namespace Engine::Detail
