/*
 * Stores a box as centre and size and derives its corners on demand. Growing a box goes through
 * corners: it takes the outermost ones and rebuilds centre and size with FromMinMax.
 */
#pragma once
// Axis-aligned box given by centre and size, in world units.

#include "engine/math/math.h"

namespace Engine {

struct Bounds {
    Vector3 center{0};
    Vector3 size{0};

    static Bounds FromMinMax(Vector3 min, Vector3 max) { return {(min + max) * 0.5f, max - min}; }
    Vector3 Min() const { return center - size * 0.5f; }
    Vector3 Max() const { return center + size * 0.5f; }
    Vector3 Extents() const { return size * 0.5f; }
    // Grows this box to contain `other` as well.
    void Encapsulate(const Bounds& other) {
        *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
    }
    // A box over x -1..1 given a point at x 3 becomes -1..3, so centre 1 and size 4. A default box
    // already holds the origin and keeps it.
    void Encapsulate(Vector3 point) {
        *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point));
    }
    bool Contains(Vector3 p) const {
        Vector3 lo = Min(), hi = Max();
        return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y &&
               p.z <= hi.z;
    }
    // Boxes that merely touch count as intersecting.
    bool Intersects(const Bounds& o) const {
        Vector3 a0 = Min(), a1 = Max(), b0 = o.Min(), b1 = o.Max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z &&
               a1.z >= b0.z;
    }
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace Engine
