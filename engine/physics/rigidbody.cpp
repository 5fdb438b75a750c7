/*
 * Keeps a body's settings and forwards forces, velocities and pose reads to its Bullet body while
 * one exists. Enabling registers it with the physics world, and disabling or destroying it
 * unregisters it. Changed mass, gravity or kinematic settings are stored first and then reach the
 * simulation by a rebuild of the body. Without a Bullet body, velocities read as zero, pushes are
 * dropped and the pose comes from the transform.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"

namespace Engine {

using Detail::FromBt;
using Detail::ToBt;

// The floor keeps the mass above zero, because Bullet treats a body of mass 0 as static.
Rigidbody::Rigidbody(RigidbodyDef def) : _def(def) { _def.mass = std::max(_def.mass, 1e-4f); }

Rigidbody::~Rigidbody() {
    if (_world) _world->Unregister(*this);
}

void Rigidbody::OnEnable() { Runtime::Current().GetService<PhysicsWorld>().Register(*this); }

void Rigidbody::OnDisable() {
    if (_world) _world->Unregister(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (_def.isKinematic == kinematic) return;
    _def.isKinematic = kinematic;
    if (_world) _world->RebuildBody(*this);
}

void Rigidbody::SetUseGravity(bool useGravity) {
    if (_def.useGravity == useGravity) return;
    _def.useGravity = useGravity;
    if (_world) _world->RebuildBody(*this);
}

void Rigidbody::SetMass(float mass) {
    _def.mass = std::max(mass, 1e-4f);
    if (_world) _world->RebuildBody(*this);
}

Vector3 Rigidbody::Velocity() const {
    return _rigidBody ? FromBt(_rigidBody->getLinearVelocity()) : Vector3(0);
}

void Rigidbody::SetVelocity(Vector3 velocity) {
    if (!_rigidBody || _def.isKinematic) return;
    _rigidBody->setLinearVelocity(ToBt(velocity));
    // A new velocity does not wake a sleeping Bullet body by itself, so without this the body
    // would stay put.
    _rigidBody->activate(true);
}

Vector3 Rigidbody::AngularVelocity() const {
    return _rigidBody ? FromBt(_rigidBody->getAngularVelocity()) : Vector3(0);
}

void Rigidbody::SetAngularVelocity(Vector3 angularVelocity) {
    if (!_rigidBody || _def.isKinematic) return;
    _rigidBody->setAngularVelocity(ToBt(angularVelocity));
    _rigidBody->activate(true);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!_rigidBody || _def.isKinematic) return;
    btRigidBody& body = *_rigidBody;
    switch (mode) {
        case ForceMode::Force: body.applyCentralForce(ToBt(force)); break;
        // Bullet divides the force by the mass, so multiplying first cancels it: 2 m/s² on a 5 kg
        // body is applied as 10 N.
        case ForceMode::Acceleration: body.applyCentralForce(ToBt(force * _def.mass)); break;
        case ForceMode::Impulse: body.applyCentralImpulse(ToBt(force)); break;
        case ForceMode::VelocityChange:
            body.setLinearVelocity(body.getLinearVelocity() + ToBt(force));
            break;
    }
    body.activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!_rigidBody || _def.isKinematic) return;
    btRigidBody& body = *_rigidBody;
    btVector3 t = ToBt(torque);
    // Acceleration and VelocityChange ignore the inertia, as the linear modes ignore mass.
    switch (mode) {
        case ForceMode::Force: body.applyTorque(t); break;
        case ForceMode::Acceleration:
            // Inverting the world-space inverse inertia gives the inertia tensor, and torque is
            // that tensor times the wanted angular acceleration.
            body.applyTorque(body.getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::Impulse: body.applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: body.setAngularVelocity(body.getAngularVelocity() + t); break;
    }
    body.activate(true);
}

void Rigidbody::AddExplosionForce(float force, Vector3 position, float radius,
                                  float upwardsModifier, ForceMode mode) {
    if (!_rigidBody || _def.isKinematic) return;
    Vector3 centre = FromBt(_rigidBody->getCenterOfMassPosition());
    float distance = Math::Distance(centre, position);
    if (radius > 0 && distance > radius) return;
    // The early return above keeps this factor from going negative. With force 100 and radius 4, a
    // centre 1 away gets 75, and one exactly 4 away gets 0.
    float strength = radius > 0 ? force * (1 - distance / radius) : force;
    Vector3 direction = Math::Normalize(centre - (position - Math::Up * upwardsModifier));
    // A centre that coincides with the lowered position has no direction away from it, so the push
    // goes straight up.
    if (direction == Vector3(0)) direction = Math::Up;
    AddForce(direction * strength, mode);
}

void Rigidbody::MovePosition(Vector3 position) {
    // Only records the target; a later call before it is used replaces it.
    _targetPosition = position;
    _hasTargetPosition = true;
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    _targetRotation = glm::normalize(rotation);
    _hasTargetRotation = true;
}

Vector3 Rigidbody::Position() const {
    if (!_rigidBody) return GetTransform().Position();
    const btTransform& placed = _rigidBody->getWorldTransform();
    // Bullet's origin sits at the collider's centre, so the rotated offset is taken off to get
    // back to the transform's origin. With an unrotated body at height 3 and a centre offset of 1
    // upwards, the result is height 2.
    return FromBt(placed.getOrigin()) - Rotation() * _center;
}

Quaternion Rigidbody::Rotation() const {
    if (!_rigidBody) return GetTransform().Rotation();
    return glm::normalize(FromBt(_rigidBody->getWorldTransform().getRotation()));
}

bool Rigidbody::IsSleeping() const {
    return _rigidBody && !_def.isKinematic && !_rigidBody->isActive();
}

void Rigidbody::WakeUp() {
    if (_rigidBody) _rigidBody->activate(true);
}

}  // namespace Engine
