// Raycasts against the world's colliders. Bullet's own ray test finds the broadphase
// candidates well but its default ray-versus-convex step can report a hit short of the
// surface (metres short, on long rays that start away from the box), which would let walls
// hide what is in plain sight. Here the broadphase walk is Bullet's and each candidate is
// tested exactly: boxes by the slab test in the box's frame, round shapes (spheres and
// capsules, all margin) by Bullet's GJK cast.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"

namespace Engine {
namespace Detail {
namespace {

// The ray [origin, origin + direction × maxDistance] clipped to the world's bounds; false
// when it cannot reach anything. `direction` must be unit length.
bool ClipRay(const BulletWorld& bullet, Vector3 origin, Vector3 direction, float maxDistance,
             float& clipped) {
    if (bullet.world.getNumCollisionObjects() == 0 || !(maxDistance > 0)) return false;
    btVector3 lo, hi;
    bullet.broadphase.getBroadphaseAabb(lo, hi);
    constexpr float margin = 1;
    float near = 0;
    float far = std::min(maxDistance, 1e6f);
    for (int axis = 0; axis < 3; ++axis) {
        float low = lo[axis] - margin, high = hi[axis] + margin;
        float o = origin[axis], d = direction[axis];
        if (std::abs(d) < 1e-12f) {
            if (o < low || o > high) return false;
            continue;
        }
        float t0 = (low - o) / d, t1 = (high - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        near = std::max(near, t0);
        far = std::min(far, t1);
        if (near > far) return false;
    }
    clipped = far;
    return true;
}

// Where the segment [from, to] enters the object's shape, as a fraction of it, with the
// surface normal facing the segment. A segment that starts inside the shape does not enter it.
bool RayEntersShape(const btCollisionObject& object, const btVector3& from, const btVector3& to,
                    btScalar& fraction, btVector3& normal) {
    const btCollisionShape* shape = object.getCollisionShape();
    const btTransform& pose = object.getWorldTransform();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        // The box's faces are its full half extents; the margin lies inside them.
        const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        const btVector3 localFrom = pose.invXform(from);
        if (btOutcode(localFrom, half) == 0) return false;
        btScalar entry = 1;
        btVector3 inward;
        if (!btRayAabb(localFrom, pose.invXform(to), -half, half, entry, inward)) return false;
        fraction = entry;
        normal = pose.getBasis() * -inward;
        return true;
    }
    if (!shape->isConvex()) return false;
    struct Single final : btCollisionWorld::RayResultCallback {
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool) override {
            m_closestHitFraction = result.m_hitFraction;
            m_collisionObject = result.m_collisionObject;
            normal = result.m_hitNormalLocal;  // in world space for convex shapes
            return m_closestHitFraction;
        }
        btVector3 normal{0, 0, 0};
    } single;
    single.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to),
                                    const_cast<btCollisionObject*>(&object), shape, pose, single);
    // The GJK cast reports a segment starting inside (or within its tolerance of) the shape
    // as a hit at 0: such a shape is the one the ray starts in.
    if (!single.hasHit() || !(single.m_closestHitFraction > 0)) return false;
    fraction = single.m_closestHitFraction;
    normal = single.normal;
    return true;
}

// The broadphase walk along the segment [from, to], testing every collider on it that the
// query accepts. Closest mode keeps the nearest hit and skips colliders whose box the
// segment reaches only beyond it; otherwise every hit is kept.
struct RayWalk final : btBroadphaseRayCallback {
    struct Hit {
        const btCollisionObject* object = nullptr;
        btScalar fraction = 1;
        btVector3 normal{0, 0, 0};
    };

    RayWalk(const btVector3& from, const btVector3& to, int mask, QueryTriggers triggers,
            std::vector<Hit>* all)
        : from(from), to(to), mask(mask), triggers(triggers), all(all) {
        const btVector3 delta = to - from;
        for (int axis = 0; axis < 3; ++axis) {
            m_rayDirectionInverse[axis] = delta[axis] != 0 ? 1 / delta[axis] : BT_LARGE_FLOAT;
            m_signs[axis] = m_rayDirectionInverse[axis] < 0;
        }
        m_lambda_max = 1;  // fractions of the segment
    }

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!QueryAccepts(object, mask, triggers)) return true;
        if (!all && closest.object) {
            const btVector3 bounds[2] = {proxy->m_aabbMin, proxy->m_aabbMax};
            btScalar entry = 0;
            if (!btRayAabb2(from, m_rayDirectionInverse, m_signs, bounds, entry, 0,
                            closest.fraction)) {
                return true;
            }
        }
        Hit hit{object};
        if (!RayEntersShape(*object, from, to, hit.fraction, hit.normal)) return true;
        if (all) {
            all->push_back(hit);
        } else if (!closest.object || hit.fraction < closest.fraction) {
            closest = hit;
        }
        return true;
    }

    void Run(BulletWorld& bullet) { bullet.broadphase.rayTest(from, to, *this); }

    btVector3 from, to;
    int mask;
    QueryTriggers triggers;
    std::vector<Hit>* all;
    Hit closest;
};

}  // namespace
}  // namespace Detail

using Detail::FromBt;
using Detail::ToBt;

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           int layerMask, QueryTriggers triggers) const {
    Vector3 unit = Math::Normalize(direction);
    float length = 0;
    if (unit == Vector3(0) || !Detail::ClipRay(*_bullet, origin, unit, maxDistance, length)) {
        return false;
    }
    // Indoors most rays stop early, and the broadphase walks the whole segment it is given:
    // a short first leg visits far fewer colliders. The second leg starts a little before
    // the seam; a collider it starts inside was entered on the first leg.
    constexpr float firstLeg = 6;
    constexpr float overlap = 0.05f;
    float start = 0;
    for (float end : {std::min(firstLeg, length), length}) {
        if (end <= start) continue;
        Detail::RayWalk walk(ToBt(origin + unit * start), ToBt(origin + unit * end), layerMask,
                             triggers, nullptr);
        walk.Run(*_bullet);
        if (walk.closest.object) {
            hit.collider = Detail::ColliderOf(walk.closest.object);
            hit.distance = start + walk.closest.fraction * (end - start);
            hit.point = origin + unit * hit.distance;
            hit.normal = Math::Normalize(FromBt(walk.closest.normal));
            return true;
        }
        start = std::max(0.0f, end - overlap);
    }
    return false;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction,
                                                 float maxDistance, int layerMask,
                                                 QueryTriggers triggers) const {
    std::vector<RaycastHit> hits;
    Vector3 unit = Math::Normalize(direction);
    float length = 0;
    if (unit == Vector3(0) || !Detail::ClipRay(*_bullet, origin, unit, maxDistance, length)) {
        return hits;
    }
    std::vector<Detail::RayWalk::Hit> found;
    Detail::RayWalk walk(ToBt(origin), ToBt(origin + unit * length), layerMask, triggers, &found);
    walk.Run(*_bullet);
    for (const Detail::RayWalk::Hit& each : found) {
        float distance = each.fraction * length;
        hits.push_back({Detail::ColliderOf(each.object), origin + unit * distance,
                        Math::Normalize(FromBt(each.normal)), distance});
    }
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

}  // namespace Engine
