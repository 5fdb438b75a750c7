#pragma once
// A rigid body: moves its game object by the physics simulation (dynamic) or by the game
// (kinematic). It takes the first collider of its own object as its shape; without one it
// is a point mass that touches nothing. A dynamic body writes its pose to the transform after
// every physics step; setting the transform directly teleports it at the next step.
// The component's enabled flag switches the body off (its collider then stays put as a
// plain collider).

#include <memory>

#include "engine/core/component.h"
#include "engine/math/math.h"

class btCollisionShape;
class btRigidBody;

namespace Engine {

class Collider;
class PhysicsWorld;

enum class ForceMode {
    Force,           // newtons, over the next step (mass matters)
    Acceleration,    // m/s², over the next step (mass ignored)
    Impulse,         // N·s, at once (mass matters)
    VelocityChange,  // m/s, at once (mass ignored)
};

struct RigidbodyDef {
    float mass = 1;  // kilograms, > 0
    bool isKinematic = false;
    bool useGravity = true;
    float drag = 0;            // Bullet linear damping: fraction of velocity lost per second, 0..1
    float angularDrag = 0.05f;  // the same for rotation
};

class Rigidbody final : public Component {
public:
    explicit Rigidbody(RigidbodyDef def = {});
    ~Rigidbody() override;

    // A kinematic body ignores forces and gravity; it follows its transform and
    // MovePosition / MoveRotation, and pushes dynamic bodies out of its way.
    bool IsKinematic() const { return _def.isKinematic; }
    void SetKinematic(bool kinematic);
    bool UseGravity() const { return _def.useGravity; }
    void SetUseGravity(bool useGravity);
    float Mass() const { return _def.mass; }
    void SetMass(float mass);

    // World velocity (m/s) and angular velocity (radians/s).
    Vector3 Velocity() const;
    void SetVelocity(Vector3 velocity);
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 angularVelocity);

    // Ignored by kinematic bodies; wakes a sleeping body.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // A push away from `position` (lowered by `upwardsModifier` for the direction, so the
    // body is also thrown up), of `force` falling off linearly to zero at `radius` from the
    // body's centre (radius 0: no fall-off). Applied at the centre of mass, so it adds no
    // spin. Bodies farther than `radius` are not touched.
    void AddExplosionForce(float force, Vector3 position, float radius,
                           float upwardsModifier = 0, ForceMode mode = ForceMode::Force);

    // The body's pose at the next physics step: a kinematic body travels there during the
    // step (pushing what is in the way), a dynamic one is placed there.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);
    // The body's pose (of its transform's origin) as the simulation holds it.
    Vector3 Position() const;
    Quaternion Rotation() const;
    bool IsSleeping() const;
    void WakeUp();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    RigidbodyDef _def;
    PhysicsWorld* _world = nullptr;
    std::unique_ptr<btRigidBody> _rigidBody;
    std::unique_ptr<btCollisionShape> _emptyShape;
    Collider* _collider = nullptr;
    Vector3 _center{0};  // the collider's centre, scaled: body frame = transform frame + this
    Vector3 _cachedPosition{0};
    Quaternion _cachedRotation = Math::Identity();
    Vector3 _cachedScale{0};
    bool _hasTargetPosition = false;
    bool _hasTargetRotation = false;
    Vector3 _targetPosition{0};
    Quaternion _targetRotation = Math::Identity();
    int _index = -1;
};

}  // namespace Engine
