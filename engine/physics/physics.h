#pragma once
// Scene queries of the current runtime's physics world, and its global switches.
// Queries see colliders where the last physics step (or SyncTransforms) put them, and
// character controllers where their last Move put them.

#include <limits>
#include <vector>

#include "engine/math/math.h"
#include "engine/physics/layers.h"

namespace Engine {

class Collider;
class GameObject;
class Transform;
class Rigidbody;

// Whether a query reports trigger colliders.
enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
    Collider* collider = nullptr;  // valid until that collider is destroyed
    Vector3 point{0};
    Vector3 normal{0};   // unit surface normal at the point, facing the ray
    float distance = 0;  // from the ray's origin, world units

    GameObject* GetGameObject() const;
    Transform* GetTransform() const;
    Rigidbody* GetRigidbody() const;
};

class Physics {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    // Every layer but "Ignore Raycast".
    static constexpr int DefaultRaycastLayers = ~Layers::MaskOf(Layers::IgnoreRaycast);

    // First collider on the ray from `origin` along `direction` (need not be unit length)
    // within `maxDistance`, among the layers of `layerMask`. The hit lies on the collider's
    // exact surface (box, sphere or capsule). A ray that starts inside a collider does not
    // report that collider. Unlimited rays are clipped to the world's extent, so they cost
    // no more than finite ones.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggers triggers = QueryTriggers::Ignore);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggers triggers = QueryTriggers::Ignore);
    // Every collider on the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction,
                                              float maxDistance = Infinity,
                                              int layerMask = DefaultRaycastLayers,
                                              QueryTriggers triggers = QueryTriggers::Ignore);

    // As Raycast, but character controllers are not seen: only the level's colliders and
    // the rigid bodies, walked without the characters' boxes, so a crowd costs it nothing.
    // With Collider::Raycast on the character looked at, it answers a line of sight.
    static bool RaycastLevel(Vector3 origin, Vector3 direction, RaycastHit& hit,
                             float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                             QueryTriggers triggers = QueryTriggers::Ignore);

    static Vector3 Gravity();
    static void SetGravity(Vector3 gravity);
    // Moves every collider and kinematic body to its transform now instead of at the next step.
    static void SyncTransforms();
    // Colliders on these two layers pass through each other, character moves included, and
    // make no trigger reports (raycasts are filtered by their own mask only).
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
};

}  // namespace Engine
