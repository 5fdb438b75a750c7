/*
 * Passes the static query and settings calls on to the PhysicsWorld service of whichever runtime
 * is current, fetched afresh on each call, so this layer holds no state of its own. A hit stores
 * just its collider; the object, transform and body are read through that pointer when asked for.
 */
#include "engine/physics/physics.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace Engine {
namespace {
PhysicsWorld& World() { return Runtime::Current().GetService<PhysicsWorld>(); }
}  // namespace

// Null for a hit that was never filled in. The pointer is followed at call time, so a hit kept
// past its collider's destruction must not be asked.
GameObject* RaycastHit::GetGameObject() const {
    return collider ? &collider->GetGameObject() : nullptr;
}

Transform* RaycastHit::GetTransform() const {
    return collider ? &collider->GetTransform() : nullptr;
}

Rigidbody* RaycastHit::GetRigidbody() const {
    return collider ? collider->AttachedRigidbody() : nullptr;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggers triggers) {
    return World().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

// For callers that need a yes or no: the hit is filled by the same world query and then dropped,
// so both overloads agree on what blocks a ray.
bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggers triggers) {
    RaycastHit hit;
    return World().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::RaycastLevel(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           int layerMask, QueryTriggers triggers) {
    return World().RaycastLevel(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            int layerMask, QueryTriggers triggers) {
    return World().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

Vector3 Physics::Gravity() { return World().Gravity(); }
void Physics::SetGravity(Vector3 gravity) { World().SetGravity(gravity); }
// Worth calling after moving transforms when a query in the same frame must see the new places.
void Physics::SyncTransforms() { World().SyncTransforms(); }
void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    World().IgnoreLayerCollision(layerA, layerB, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    return World().GetIgnoreLayerCollision(layerA, layerB);
}

}  // namespace Engine
