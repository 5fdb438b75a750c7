/*
 * Keeps a collider's settings and hands it to the PhysicsWorld, which holds it from enabling to
 * disabling. Setters store the new value first and then ask the world to refresh, so they can also
 * be called while the collider is out of the world. A size change must go through ShapeChanged to
 * get a new shape, which MakeShape builds for a given scale.
 */
#include "engine/physics/collider.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"

namespace Engine {

Collider::Collider(bool trigger, Vector3 center, bool upright)
    : _trigger(trigger), _upright(upright), _center(center) {}

Collider::~Collider() {
    // Normally gone already (OnDisable); a collider torn down half-way is handed to no one.
    if (_world) _world->Unregister(*this, false);
}

int Collider::Layer() const { return GetGameObject().Layer(); }

void Collider::OnEnable() { Runtime::Current().GetService<PhysicsWorld>().Register(*this); }

void Collider::OnDisable() {
    if (_world) _world->Unregister(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (_trigger == trigger) return;
    _trigger = trigger;
    if (_world) _world->Refresh(*this);
}

void Collider::SetCenter(Vector3 center) {
    _center = center;
    if (_world) _world->Refresh(*this);
}

void Collider::ShapeChanged() {
    // Must come before the refresh, which is skipped outside the world.
    _shapeScale = Vector3(0);  // forces a new shape
    if (_world) _world->Refresh(*this);
}

Bounds Collider::GetBounds() const {
    // Asks the world, as `_object` is not used when a body moves the collider.
    const btCollisionObject* object = _world ? PhysicsWorld::ObjectOf(*this) : nullptr;
    if (!object || !_shape) return {};
    btVector3 lo, hi;
    _shape->getAabb(object->getWorldTransform(), lo, hi);
    return Bounds::FromMinMax(Detail::FromBt(lo), Detail::FromBt(hi));
}

BoxCollider::BoxCollider(BoxColliderDef def)
    : Collider(def.isTrigger, def.center), _size(glm::max(def.size, Vector3(0))) {}

void BoxCollider::SetSize(Vector3 size) {
    _size = glm::max(size, Vector3(0));
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(Vector3 scale) const {
    // Bullet takes half extents: size 2 at scale 3 gives 3. The lower limit keeps a zero size from
    // making a box with no volume.
    Vector3 half = glm::max(_size * scale * 0.5f, Vector3(0.001f));
    // The margin is at most half the thinnest half extent: 0.02 gives 0.01, while 1 gets the full
    // 0.04.
    auto shape = std::make_unique<btBoxShape>(Detail::ToBt(half));
    // A margin larger than the box would round it away.
    shape->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
    return shape;
}

SphereCollider::SphereCollider(SphereColliderDef def)
    : Collider(def.isTrigger, def.center), _radius(std::max(def.radius, 0.0f)) {}

void SphereCollider::SetRadius(float radius) {
    _radius = std::max(radius, 0.0f);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(Vector3 scale) const {
    // A radius of 0.5 at scale (1, 3, 2) becomes 1.5.
    float largest = std::max({scale.x, scale.y, scale.z});
    return std::make_unique<btSphereShape>(std::max(_radius * largest, 0.001f));
}

CapsuleCollider::CapsuleCollider(CapsuleColliderDef def)
    : Collider(def.isTrigger, def.center),
      _radius(std::max(def.radius, 0.0f)),
      _height(std::max(def.height, 0.0f)) {}

void CapsuleCollider::SetRadius(float radius) {
    _radius = std::max(radius, 0.0f);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = std::max(height, 0.0f);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(Vector3 scale) const {
    return Detail::MakeCapsule(_radius, _height, scale);
}

}  // namespace Engine
