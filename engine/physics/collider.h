#pragma once
// Colliders: shapes on a game object that block character controllers and rigid bodies, are
// hit by raycasts and, as triggers, report what overlaps them.
//
// A collider follows its transform: world position and rotation, with the lossy scale
// applied to the shape (spheres take the largest axis, capsules the largest horizontal
// one). Moved colliders are picked up at the next physics step (or Physics::SyncTransforms).
// Its layer is its game object's Layer(), read at every query.
// The component's enabled flag is the collider's switch: a disabled collider (or one whose
// object is inactive) is out of the world at once, neither colliding nor being hit, and any
// trigger pair it was part of reports OnTriggerLeave at that moment.
// With a live Rigidbody on the same object, the first collider of the object moves with
// that body; other colliders of that object stay plain colliders that follow the transform.

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/math/bounds.h"
#include "engine/math/math.h"
#include "engine/physics/physics.h"

class btCollisionShape;
class btCollisionObject;
struct btDbvtNode;

namespace Engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    ~Collider() override;

    // A trigger blocks nothing and reports overlaps (OnTriggerEnter / Stay / Leave) to the
    // components of both objects. Character moves and raycasts see a change at once; rigid
    // bodies and trigger reports from the next physics step on.
    bool IsTrigger() const { return _trigger; }
    void SetTrigger(bool trigger);
    // Offset of the shape from the transform, in local (scaled) units.
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center);
    int Layer() const;
    // The rigid body this collider moves with, or null.
    Rigidbody* AttachedRigidbody() const { return _body; }
    // World-space box around the shape; zero-sized when the collider is not in the world.
    Bounds GetBounds() const;
    bool IsInWorld() const { return _world != nullptr; }
    // This collider alone on the ray, as Physics::Raycast would see it whatever its layer or
    // trigger flag; false when it is not in the world or the ray misses it.
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                 float maxDistance = Physics::Infinity) const;

protected:
    Collider(bool trigger, Vector3 center, bool upright = false);
    // The shape at this world scale (absolute values). Called when made and when the scale or
    // the size changes.
    virtual std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const = 0;
    // Derived colliders call this when their size changes.
    void ShapeChanged();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    friend class CharacterController;

    PhysicsWorld* _world = nullptr;  // set while in the world
    std::unique_ptr<btCollisionShape> _shape;
    std::unique_ptr<btCollisionObject> _object;  // own object when not moved by a body
    btDbvtNode* _levelLeaf = nullptr;            // its box in the world's level tree
    Rigidbody* _body = nullptr;
    Vector3 _shapeScale{0};
    Vector3 _cachedPosition{0};
    Quaternion _cachedRotation = Math::Identity();
    Vector3 _cachedScale{0};
    uint64_t _id = 0;  // fresh each time it enters the world: orders trigger reports
    int _index = -1;   // slot in the world's list
    bool _trigger = false;
    bool _upright = false;  // ignores the transform's rotation (character capsules)
    Vector3 _center{0};
};

struct BoxColliderDef {
    Vector3 size{1};
    Vector3 center{0};
    bool isTrigger = false;
};

class BoxCollider final : public Collider {
public:
    explicit BoxCollider(BoxColliderDef def = {});
    Vector3 Size() const { return _size; }
    void SetSize(Vector3 size);  // local units, each axis ≥ 0

protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;

private:
    Vector3 _size;
};

struct SphereColliderDef {
    float radius = 0.5f;
    Vector3 center{0};
    bool isTrigger = false;
};

class SphereCollider final : public Collider {
public:
    explicit SphereCollider(SphereColliderDef def = {});
    float Radius() const { return _radius; }
    void SetRadius(float radius);  // ≥ 0

protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;

private:
    float _radius;
};

// A capsule along the local Y axis: `height` is the full height, tips included (at least
// 2 × radius).
struct CapsuleColliderDef {
    float radius = 0.5f;
    float height = 2;
    Vector3 center{0};
    bool isTrigger = false;
};

class CapsuleCollider final : public Collider {
public:
    explicit CapsuleCollider(CapsuleColliderDef def = {});
    float Radius() const { return _radius; }
    float Height() const { return _height; }
    void SetRadius(float radius);
    void SetHeight(float height);

protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;

private:
    float _radius;
    float _height;
};

}  // namespace Engine
