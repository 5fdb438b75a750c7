#pragma once
// Bullet glue shared by the physics sources; nothing outside engine/physics includes this.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <memory>

#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace Engine {
class PhysicsWorld;
}

namespace Engine::Detail {

inline btVector3 ToBt(Vector3 v) {
    return btVector3(v.x, v.y, v.z);
}
inline btQuaternion ToBt(Quaternion q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Vector3 FromBt(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

struct Pose {
    Vector3 position{0};
    Quaternion rotation = Math::Identity();
    Vector3 scale{1};
};

// World pose of a transform in one walk up its parents (cheaper than the matrix chain).
Pose ReadPose(const Transform& transform);

// The capsule along Y of a full height (tips included), scaled.
std::unique_ptr<btCollisionShape> MakeCapsule(float radius, float height, Vector3 scale);

inline Collider* ColliderOf(const btCollisionObject* object) {
    return static_cast<Collider*>(object->getUserPointer());
}

// Whether a query with this mask and trigger choice may report `object`.
bool QueryAccepts(const btCollisionObject* object, int layerMask, QueryTriggers triggers);

// Decides which pairs the broadphase keeps: pairs that can make contacts with a dynamic body
// or trigger reports. Static and kinematic colliders never pair among themselves.
struct PairFilter final : btOverlapFilterCallback {
    explicit PairFilter(const PhysicsWorld& world) : world(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override;
    const PhysicsWorld& world;
};

struct BulletWorld {
    explicit BulletWorld(const PhysicsWorld& owner);
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;
    // The boxes of the colliders without a body that are not characters, each leaf holding
    // the collider's object: what queries without characters walk.
    btDbvt level;
};

}  // namespace Engine::Detail
