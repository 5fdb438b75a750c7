/*
 * Derives six planes from a matrix once, then tests each box against them by a single corner per
 * plane.
 */
#include "engine/graphics/view_frustum.h"

namespace Engine::Detail {

ViewFrustum::ViewFrustum(const Matrix4& m) {
    // Matrices are indexed column first, so a row is gathered across the columns.
    const Vector4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vector4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vector4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vector4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // Clip space keeps -w <= x, y, z <= w, hence row3 plus or minus each row. Only signs are
    // tested, so the planes need no normalising.
    _planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
}

bool ViewFrustum::Overlaps(Vector3 min, Vector3 max) const {
    for (const Vector4& plane : _planes) {
        // The box corner furthest along the plane's normal.
        const Vector3 far(plane.x >= 0 ? max.x : min.x, plane.y >= 0 ? max.y : min.y,
                          plane.z >= 0 ? max.z : min.z);
        if (glm::dot(Vector3(plane), far) + plane.w < 0) return false;
    }
    return true;
}

}  // namespace Engine::Detail
