/*
 * Moves an upright capsule by sweeping it through the Bullet world and sliding it along what it
 * hits. Move syncs the capsule with its transform, pushes it free if solid things have moved since
 * the last time, then sweeps up to four times, each round going on with what is left of the
 * displacement. The sweep and the push-out share one test of what blocks. The result goes to the
 * Bullet object, then to the transform.
 */
#include "engine/physics/character_controller.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"

namespace Engine {

using Detail::FromBt;
using Detail::ToBt;

namespace {

constexpr int kIterations = 4;

// What a character stops at: solid colliders of other objects on layers that collide with it.
bool Blocks(const btCollisionObject* object, const btCollisionObject* self, const GameObject* owner,
            uint32_t layers) {
    if (object == self) return false;
    const Collider* collider = Detail::ColliderOf(object);
    if (!collider || collider->IsTrigger() || &collider->GetGameObject() == owner) return false;
    return (layers & (1u << (collider->Layer() & 31))) != 0;
}

struct Sweep final : btCollisionWorld::ClosestConvexResultCallback {
    Sweep(const btVector3& from, const btVector3& to, const btCollisionObject* self,
          const GameObject* owner, uint32_t layers, const btVector3& direction)
        : ClosestConvexResultCallback(from, to), self(self), owner(owner), layers(layers),
          direction(direction) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self, owner,
                      layers);
    }
    // Returning the current fraction without recording the hit leaves the search as it was, so a
    // wall behind an ignored floor is still found. `direction` must have length 1.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorld) override {
        btVector3 normal = normalInWorld ? result.m_hitNormalLocal
                                         : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                               result.m_hitNormalLocal;
        // A surface the move runs along or away from does not stop it (sliding).
        if (normal.dot(direction) > -1e-3f) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(result, true);
    }
    const btCollisionObject* self;
    const GameObject* owner;
    uint32_t layers;
    btVector3 direction;
};

struct Overlap final : btCollisionWorld::ContactResultCallback {
    Overlap(const btCollisionObject* self, const GameObject* owner, uint32_t layers)
        : self(self), owner(owner), layers(layers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self, owner,
                      layers);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int,
                             int, const btCollisionObjectWrapper*, int, int) override {
        // Bullet reports penetration as a negative distance, so -0.05 gives a depth of 0.05; the
        // deepest contact is kept.
        float depth = -point.getDistance();
        if (depth <= deepest) return 0;
        deepest = depth;
        // The normal points from object 1 to object 0.
        push = wrapper0->getCollisionObject() == self ? point.m_normalWorldOnB
                                                       : -point.m_normalWorldOnB;
        return 0;
    }
    const btCollisionObject* self;
    const GameObject* owner;
    uint32_t layers;
    float deepest = 1e-4f;  // shallower overlaps are contact, not penetration
    btVector3 push{0, 0, 0};
};

// Expects a unit normal. Surfaces tilted less than 60° from level count as below or above: a 45°
// ramp has y = 0.71 and grounds the character, a 70° one has 0.34 and is a side.
int Classify(Vector3 normal) {
    if (normal.y > 0.5f) return CollisionBelow;
    if (normal.y < -0.5f) return CollisionAbove;
    return CollisionSides;
}

}  // namespace

CharacterController::CharacterController(CharacterControllerDef def)
    : Collider(false, def.center, true),
      _radius(std::max(def.radius, 0.0f)),
      _height(std::max(def.height, 0.0f)),
      _skinWidth(std::max(def.skinWidth, 0.0001f)) {}

std::unique_ptr<btCollisionShape> CharacterController::MakeShape(Vector3 scale) const {
    return Detail::MakeCapsule(_radius, _height, scale);
}

void CharacterController::SetRadius(float radius) {
    _radius = std::max(radius, 0.0f);
    ShapeChanged();
}

void CharacterController::SetHeight(float height) {
    _height = std::max(height, 0.0f);
    ShapeChanged();
}

// The skin is not part of the shape, so nothing is rebuilt; the next Move uses the new value.
void CharacterController::SetSkinWidth(float skinWidth) { _skinWidth = std::max(skinWidth, 0.0001f); }

// Each round pushes along the deepest contact alone, then tests again, as that push may end in
// another collider. After four rounds the centre reached is returned, free or not.
Vector3 CharacterController::Depenetrate(Vector3 centre) {
    btCollisionObject& self = *_object;
    btDiscreteDynamicsWorld& world = _world->Bullet().world;
    uint32_t layers = ~_world->_ignoredLayers[Layer() & 31];
    for (int i = 0; i < kIterations; ++i) {
        // contactTest reads the pose from the object, so it must be set before each test.
        self.getWorldTransform().setOrigin(ToBt(centre));
        Overlap overlap(&self, &GetGameObject(), layers);
        world.contactTest(&self, overlap);
        if (overlap.deepest <= 1e-4f) break;
        centre += FromBt(overlap.push) * (overlap.deepest + 0.001f);
    }
    return centre;
}

int CharacterController::Move(Vector3 displacement) {
    // Out of the world the flags are cleared too, so IsGrounded turns false.
    if (!_world || !_object) return _lastFlags = CollisionNone;
    _world->SyncCollider(*this);  // a transform set directly moves the capsule first
    btCollisionObject& self = *_object;
    btDiscreteDynamicsWorld& world = _world->Bullet().world;
    const auto* shape = static_cast<const btConvexShape*>(_shape.get());
    const uint32_t layers = ~_world->_ignoredLayers[Layer() & 31];

    // Only something else moving (or the capsule being placed) can leave it overlapping:
    // its own moves are swept.
    Vector3 centre = FromBt(self.getWorldTransform().getOrigin());
    if (_settledAt != _world->_solidMotion) {
        centre = Depenetrate(centre);
        _settledAt = _world->_solidMotion;
    }
    Vector3 remaining = displacement;
    Vector3 lastNormal(0);
    int flags = CollisionNone;
    for (int i = 0; i < kIterations; ++i) {
        float length = Math::Magnitude(remaining);
        // Guards the division; a zero displacement touches nothing, so it also ends with
        // IsGrounded false.
        if (length < 1e-6f) break;
        Vector3 direction = remaining / length;
        btTransform from(btQuaternion::getIdentity(), ToBt(centre));
        btTransform to(btQuaternion::getIdentity(), ToBt(centre + remaining));
        Sweep sweep(from.getOrigin(), to.getOrigin(), &self, &GetGameObject(), layers,
                    ToBt(direction));
        world.convexSweepTest(shape, from, to, sweep);
        if (!sweep.hasHit()) {
            centre += remaining;
            break;
        }
        Vector3 normal = Math::Normalize(FromBt(sweep.m_hitNormalWorld));
        // Stop short so the capsule keeps the skin width from the surface it hit.
        float approach = std::max(-glm::dot(direction, normal), 0.1f);
        // The skin is measured along the normal, so the path is cut by skin / approach: with skin
        // 0.08 and a hit halfway along a length of 1, a head-on move advances 0.42, one at 30° to
        // the surface (approach 0.5) 0.34. The max with 0 prevents backing off.
        float advance = std::max(0.0f, sweep.m_closestHitFraction * length - _skinWidth / approach);
        centre += direction * advance;
        remaining -= direction * advance;
        flags |= Classify(normal);
        // Drops the part going into the surface: (1, -1, 0) left over on a level floor becomes (1,
        // 0, 0).
        remaining -= normal * glm::dot(remaining, normal);
        // Sliding along the second surface back into the first: follow the crease of both.
        if (lastNormal != Vector3(0) && glm::dot(remaining, lastNormal) < 0) {
            // For two upright walls meeting in a corner the crease is vertical, so only the up or
            // down part of the move survives.
            Vector3 crease = Math::Normalize(glm::cross(lastNormal, normal));
            remaining = crease * glm::dot(remaining, crease);
        }
        lastNormal = normal;
    }

    self.getWorldTransform().setOrigin(ToBt(centre));
    self.setInterpolationWorldTransform(self.getWorldTransform());
    // Without this, queries before the next physics step would look for the capsule at its old
    // place.
    world.updateSingleAabb(&self);
    Transform& transform = GetTransform();
    Detail::Pose pose = Detail::ReadPose(transform);
    // Undoes the centre offset: with Center (0, 1, 0), scale 2 and no rotation the transform lands
    // 2 below the capsule's centre.
    transform.SetPosition(centre - pose.rotation * (pose.scale * Center()));
    pose = Detail::ReadPose(transform);
    _cachedPosition = pose.position;
    _cachedRotation = pose.rotation;
    _cachedScale = pose.scale;
    return _lastFlags = flags;
}

}  // namespace Engine
