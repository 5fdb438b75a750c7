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

// Whether the capsule `self` (upright, its centre going from `from` to `to`) may come within
// touching distance of `object`. Bullet's boxes around two round capsules overlap long before
// the capsules touch, and each such pair costs a GJK cast (or contact test); in a crowd most
// candidates are other characters' upright capsules, which are ruled out here from the
// distance of their axes. A pair kept is tested exactly as before, and one ruled out stays
// a centimetre clear of touching, where Bullet finds no contact either.
bool MayTouch(const btCapsuleShape& self, const btVector3& from, const btVector3& to,
              const btCollisionObject& object) {
    const btCollisionShape* shape = object.getCollisionShape();
    if (shape->getShapeType() != CAPSULE_SHAPE_PROXYTYPE) return true;
    const auto& other = static_cast<const btCapsuleShape&>(*shape);
    const btTransform& pose = object.getWorldTransform();
    if (other.getUpAxis() != 1 || self.getUpAxis() != 1 ||
        !(pose.getBasis() == btMatrix3x3::getIdentity())) {
        return true;
    }
    constexpr btScalar clearance = 0.01f;
    const btScalar reach = self.getRadius() + other.getRadius() + clearance;
    const btVector3 start = from - pose.getOrigin();
    const btVector3 delta = to - from;
    // The nearest the moving axis comes to the other's, on the ground plane ...
    const btScalar flat = delta.x() * delta.x() + delta.z() * delta.z();
    btScalar t = 0;
    if (flat > 0) {
        t = std::clamp(-(start.x() * delta.x() + start.z() * delta.z()) / flat, btScalar(0),
                       btScalar(1));
    }
    const btScalar x = start.x() + t * delta.x(), z = start.z() + t * delta.z();
    if (x * x + z * z > reach * reach) return false;
    // ... and along the height: the two axes' spans apart.
    const btScalar y0 = start.y(), y1 = start.y() + delta.y();
    const btScalar nearest = y0 * y1 <= 0 ? 0 : std::min(std::abs(y0), std::abs(y1));
    return nearest - (self.getHalfHeight() + other.getHalfHeight()) <= reach;
}

struct Sweep final : btCollisionWorld::ClosestConvexResultCallback {
    Sweep(const btVector3& from, const btVector3& to, const btCollisionObject* self,
          const btCapsuleShape& shape, const GameObject* owner, uint32_t layers,
          const btVector3& direction)
        : ClosestConvexResultCallback(from, to), self(self), shape(shape), owner(owner),
          layers(layers), direction(direction) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return Blocks(object, self, owner, layers) &&
               MayTouch(shape, m_convexFromWorld, m_convexToWorld, *object);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorld) override {
        btVector3 normal = normalInWorld ? result.m_hitNormalLocal
                                         : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                               result.m_hitNormalLocal;
        // A surface the move runs along or away from does not stop it (sliding).
        if (normal.dot(direction) > -1e-3f) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(result, true);
    }
    const btCollisionObject* self;
    const btCapsuleShape& shape;
    const GameObject* owner;
    uint32_t layers;
    btVector3 direction;
};

struct Overlap final : btCollisionWorld::ContactResultCallback {
    Overlap(const btCollisionObject* self, const btCapsuleShape& shape, const GameObject* owner,
            uint32_t layers)
        : self(self), shape(shape), owner(owner), layers(layers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const btVector3& at = self->getWorldTransform().getOrigin();
        return Blocks(object, self, owner, layers) && MayTouch(shape, at, at, *object);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int,
                             int, const btCollisionObjectWrapper*, int, int) override {
        float depth = -point.getDistance();
        if (depth <= deepest) return 0;
        deepest = depth;
        // The normal points from object 1 to object 0.
        push = wrapper0->getCollisionObject() == self ? point.m_normalWorldOnB
                                                       : -point.m_normalWorldOnB;
        return 0;
    }
    const btCollisionObject* self;
    const btCapsuleShape& shape;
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

Vector3 CharacterController::Depenetrate(Vector3 centre) {
    btCollisionObject& self = *_object;
    btDiscreteDynamicsWorld& world = _world->Bullet().world;
    uint32_t layers = ~_world->_ignoredLayers[Layer() & 31];
    for (int i = 0; i < kIterations; ++i) {
        self.getWorldTransform().setOrigin(ToBt(centre));
        Overlap overlap(&self, static_cast<const btCapsuleShape&>(*_shape), &GetGameObject(),
                        layers);
        world.contactTest(&self, overlap);
        if (overlap.deepest <= 1e-4f) break;
        centre += FromBt(overlap.push) * (overlap.deepest + 0.001f);
    }
    return centre;
}

int CharacterController::Move(Vector3 displacement) {
    if (!_world || !_object) return _lastFlags = CollisionNone;
    _world->SyncCollider(*this);  // a transform set directly moves the capsule first
    btCollisionObject& self = *_object;
    btDiscreteDynamicsWorld& world = _world->Bullet().world;
    const auto* shape = static_cast<const btCapsuleShape*>(_shape.get());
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
        if (length < 1e-6f) break;
        Vector3 direction = remaining / length;
        btTransform from(btQuaternion::getIdentity(), ToBt(centre));
        btTransform to(btQuaternion::getIdentity(), ToBt(centre + remaining));
        Sweep sweep(from.getOrigin(), to.getOrigin(), &self, *shape, &GetGameObject(), layers,
                    ToBt(direction));
        world.convexSweepTest(shape, from, to, sweep);
        if (!sweep.hasHit()) {
            centre += remaining;
            break;
        }
        Vector3 normal = Math::Normalize(FromBt(sweep.m_hitNormalWorld));
        // Stop short so the capsule keeps the skin width from the surface it hit.
        float approach = std::max(-glm::dot(direction, normal), 0.1f);
        float advance = std::max(0.0f, sweep.m_closestHitFraction * length - _skinWidth / approach);
        centre += direction * advance;
        remaining -= direction * advance;
        flags |= Classify(normal);
        remaining -= normal * glm::dot(remaining, normal);
        // Sliding along the second surface back into the first: follow the crease of both.
        if (lastNormal != Vector3(0) && glm::dot(remaining, lastNormal) < 0) {
            Vector3 crease = Math::Normalize(glm::cross(lastNormal, normal));
            remaining = crease * glm::dot(remaining, crease);
        }
        lastNormal = normal;
    }

    self.getWorldTransform().setOrigin(ToBt(centre));
    self.setInterpolationWorldTransform(self.getWorldTransform());
    world.updateSingleAabb(&self);
    Transform& transform = GetTransform();
    Detail::Pose pose = Detail::ReadPose(transform);
    transform.SetPosition(centre - pose.rotation * (pose.scale * Center()));
    pose = Detail::ReadPose(transform);
    _cachedPosition = pose.position;
    _cachedRotation = pose.rotation;
    _cachedScale = pose.scale;
    return _lastFlags = flags;
}

}  // namespace Engine
