// Raycasts against the world's colliders. Bullet's own ray test finds the broadphase
// candidates well but its default ray-versus-convex step can report a hit short of the
// surface (metres short, on long rays that start away from the box), which would let walls
// hide what is in plain sight. Here the broadphase walk is Bullet's and each candidate is
// tested exactly in its own frame: boxes by the slab test, spheres and capsules by their
// quadratics.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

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

// Where the segment from + t × delta (t in 0..1) enters the sphere of `radius` around
// `centre`; the entry t, or a value above 1 for none.
btScalar SphereEntry(const btVector3& from, const btVector3& delta, const btVector3& centre,
                     btScalar radius) {
    const btVector3 offset = from - centre;
    const btScalar a = delta.length2(), b = offset.dot(delta);
    const btScalar disc = b * b - a * (offset.length2() - radius * radius);
    if (a == 0 || disc < 0) return 2;
    const btScalar t = (-b - std::sqrt(disc)) / a;
    return t >= 0 ? t : 2;
}

// The same for a capsule along the local Y axis, the segment given in the capsule's frame
// and starting outside it: the side of the cylinder, else the nearer end sphere.
bool SegmentEntersCapsule(const btVector3& from, const btVector3& delta, btScalar halfHeight,
                          btScalar radius, btScalar& fraction, btVector3& normal) {
    const btScalar a = delta.x() * delta.x() + delta.z() * delta.z();
    const btScalar b = from.x() * delta.x() + from.z() * delta.z();
    const btScalar c = from.x() * from.x() + from.z() * from.z() - radius * radius;
    const btScalar disc = b * b - a * c;
    if (a > 0 && disc >= 0) {
        const btScalar t = (-b - std::sqrt(disc)) / a;
        const btVector3 point = from + delta * t;
        if (t >= 0 && t <= 1 && std::abs(point.y()) <= halfHeight) {
            fraction = t;
            normal = btVector3(point.x(), 0, point.z()) / radius;
            return true;
        }
    }
    const btVector3 top(0, halfHeight, 0);
    const btScalar upper = SphereEntry(from, delta, top, radius);
    const btScalar lower = SphereEntry(from, delta, -top, radius);
    const btScalar t = std::min(upper, lower);
    if (t > 1) return false;
    fraction = t;
    normal = (from + delta * t - (upper <= lower ? top : -top)) / radius;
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
    const int type = shape->getShapeType();
    const bool upright = type == CAPSULE_SHAPE_PROXYTYPE &&
                         static_cast<const btCapsuleShape*>(shape)->getUpAxis() == 1;
    if (type == SPHERE_SHAPE_PROXYTYPE || upright) {
        btScalar radius = 0, halfHeight = 0;
        if (type == SPHERE_SHAPE_PROXYTYPE) {
            radius = static_cast<const btSphereShape*>(shape)->getRadius();
        } else {
            const auto* capsule = static_cast<const btCapsuleShape*>(shape);
            radius = capsule->getRadius();
            halfHeight = capsule->getHalfHeight();
        }
        const btVector3 localFrom = pose.invXform(from);
        const btVector3 core(0, std::clamp(localFrom.y(), -halfHeight, halfHeight), 0);
        if (localFrom.distance2(core) <= radius * radius) return false;
        if (!SegmentEntersCapsule(localFrom, pose.invXform(to) - localFrom, halfHeight, radius,
                                  fraction, normal)) {
            return false;
        }
        normal = pose.getBasis() * normal;
        return true;
    }
    // Any other convex shape: Bullet's GJK cast, which is exact up to its tolerance.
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
}  // namespace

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
        Consider(static_cast<const btCollisionObject*>(proxy->m_clientObject), proxy->m_aabbMin,
                 proxy->m_aabbMax);
        return true;
    }

    // The same for a proxy off the walked trees: skipped at once when the segment misses its
    // box (or meets it only beyond the closest hit).
    void ProcessIfReached(const btBroadphaseProxy& proxy) {
        const btVector3 bounds[2] = {proxy.m_aabbMin, proxy.m_aabbMax};
        btScalar entry = 0;
        if (btRayAabb2(from, m_rayDirectionInverse, m_signs, bounds, entry, 0,
                       closest.object ? closest.fraction : m_lambda_max)) {
            process(&proxy);
        }
    }

    // Tests one collider's object, whose box is [lo, hi].
    bool Consider(const btCollisionObject* object, const btVector3& lo, const btVector3& hi) {
        if (!QueryAccepts(object, mask, triggers)) return true;
        if (!all && closest.object) {
            const btVector3 bounds[2] = {lo, hi};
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

    void Run(BulletWorld& bullet) {
        if (all) {
            bullet.broadphase.rayTest(from, to, *this);
        } else {
            WalkNearestFirst(bullet.broadphase.m_sets[0].m_root, bullet.broadphase.m_sets[1].m_root,
                             Leaves::Proxies);
        }
    }

    // What the leaves of a walked tree hold.
    enum class Leaves { Proxies, Objects };

    // Two trees at once, nearer boxes first, skipping every box the segment reaches only
    // beyond the closest hit so far. Bullet's own walk keeps the bound it started with and
    // visits the whole segment.
    void WalkNearestFirst(const btDbvtNode* rootA, const btDbvtNode* rootB, Leaves leaves) {
        NodeStack stack;
        Push(stack, rootA, rootB);
        while (!stack.Empty()) {
            const NodeStack::Entry top = stack.Pop();
            if (closest.object && !(top.entry < closest.fraction)) continue;
            const btDbvtNode& node = *top.node;
            if (node.isinternal()) {
                Push(stack, node.childs[0], node.childs[1]);
            } else if (leaves == Leaves::Proxies) {
                process(static_cast<const btBroadphaseProxy*>(node.data));
            } else {
                Consider(static_cast<const btCollisionObject*>(node.data), node.volume.Mins(),
                         node.volume.Maxs());
            }
        }
    }

    // Depth-first, so it holds about one entry per level of the deeper tree; deeper trees
    // than the inline part fits spill to the heap.
    struct NodeStack {
        struct Entry {
            const btDbvtNode* node;
            btScalar entry;
        };
        bool Empty() const { return size == 0; }
        void Push(Entry entry) {
            if (size < kInline) {
                inline_[size] = entry;
            } else {
                spill.push_back(entry);
            }
            ++size;
        }
        Entry Pop() {
            --size;
            if (size < kInline) return inline_[size];
            Entry entry = spill.back();
            spill.pop_back();
            return entry;
        }
        static constexpr int kInline = 64;
        Entry inline_[kInline];
        int size = 0;
        std::vector<Entry> spill;
    };

    // Whether the segment reaches the node's box before the closest hit; `entry` is where.
    bool Reaches(const btDbvtNode* node, btScalar& entry) const {
        if (!node) return false;
        const btVector3 bounds[2] = {node->volume.Mins(), node->volume.Maxs()};
        return btRayAabb2(from, m_rayDirectionInverse, m_signs, bounds, entry, 0,
                          closest.object ? closest.fraction : m_lambda_max);
    }

    // Pushes those of the two nodes the segment reaches, the nearer last so it is taken first.
    void Push(NodeStack& stack, const btDbvtNode* a, const btDbvtNode* b) const {
        btScalar entryA = 0, entryB = 0;
        const bool reachesA = Reaches(a, entryA);
        const bool reachesB = Reaches(b, entryB);
        if (reachesA && reachesB) {
            if (entryA < entryB) {
                stack.Push({b, entryB});
                stack.Push({a, entryA});
            } else {
                stack.Push({a, entryA});
                stack.Push({b, entryB});
            }
        } else if (reachesA) {
            stack.Push({a, entryA});
        } else if (reachesB) {
            stack.Push({b, entryB});
        }
    }

    btVector3 from, to;
    int mask;
    QueryTriggers triggers;
    std::vector<Hit>* all;
    Hit closest;
};

}  // namespace Detail

using Detail::FromBt;
using Detail::ToBt;

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           int layerMask, QueryTriggers triggers) const {
    return Closest(origin, direction, hit, maxDistance, layerMask, triggers,
                   [this](Detail::RayWalk& walk) { walk.Run(*_bullet); });
}

bool PhysicsWorld::RaycastLevel(Vector3 origin, Vector3 direction, RaycastHit& hit,
                                float maxDistance, int layerMask, QueryTriggers triggers) const {
    return Closest(origin, direction, hit, maxDistance, layerMask, triggers,
                   [this](Detail::RayWalk& walk) {
                       walk.WalkNearestFirst(_bullet->level.m_root, nullptr,
                                             Detail::RayWalk::Leaves::Objects);
                       for (const Rigidbody* body : _bodies) {
                           const btCollisionObject* object = body->_rigidBody.get();
                           if (const btBroadphaseProxy* proxy = object->getBroadphaseHandle())
                               walk.ProcessIfReached(*proxy);
                       }
                   });
}

bool Collider::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                       float maxDistance) const {
    return _world && _world->RaycastCollider(*this, origin, direction, hit, maxDistance);
}

bool PhysicsWorld::RaycastCollider(const Collider& collider, Vector3 origin, Vector3 direction,
                                   RaycastHit& hit, float maxDistance) const {
    const btCollisionObject* object = ObjectOf(collider);
    if (!object || object->getUserPointer() != &collider) return false;
    return Closest(origin, direction, hit, maxDistance, Layers::Everything, QueryTriggers::Collide,
                   [object](Detail::RayWalk& walk) {
                       const btBroadphaseProxy& proxy = *object->getBroadphaseHandle();
                       walk.Consider(object, proxy.m_aabbMin, proxy.m_aabbMax);
                   });
}

template <class Walk>
bool PhysicsWorld::Closest(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           int layerMask, QueryTriggers triggers, const Walk& walkLeg) const {
    Vector3 unit = Math::Normalize(direction);
    float length = 0;
    if (unit == Vector3(0) || !Detail::ClipRay(*_bullet, origin, unit, maxDistance, length)) {
        return false;
    }
    // Indoors most rays stop early: a short first leg is walked first. The second leg starts
    // a little before the seam; a collider it starts inside was entered on the first leg.
    constexpr float firstLeg = 6;
    constexpr float overlap = 0.05f;
    float start = 0;
    for (float end : {std::min(firstLeg, length), length}) {
        if (end <= start) continue;
        Detail::RayWalk walk(ToBt(origin + unit * start), ToBt(origin + unit * end), layerMask,
                             triggers, nullptr);
        walkLeg(walk);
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
