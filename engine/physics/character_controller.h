#pragma once
// A character's upright capsule that moves only when told to: Move() sweeps the capsule
// through the world, slides along what it meets and never passes through a non-trigger
// collider. It is itself a collider: raycasts hit it, triggers report it, other characters
// are blocked by it and dynamic bodies bounce off it (it stops at them rather than pushing
// them). If something moves into it, the next Move first pushes it free. No gravity; a
// downward part of the displacement is what makes it grounded. There is no step climbing.
// Disabled, it neither collides nor blocks, and Move() does nothing.

#include <cstdint>

#include "engine/physics/collider.h"

namespace Engine {

enum CollisionFlags : int {
    CollisionNone = 0,
    CollisionSides = 1 << 0,
    CollisionAbove = 1 << 1,
    CollisionBelow = 1 << 2,
};

struct CharacterControllerDef {
    float radius = 0.5f;
    float height = 2;  // full height, tips included (at least 2 × radius)
    Vector3 center{0};
    // Gap kept between the capsule and what it touches, in world units (> 0).
    float skinWidth = 0.08f;
};

class CharacterController final : public Collider {
public:
    explicit CharacterController(CharacterControllerDef def = {});

    // Moves the capsule by `displacement` (world units), sliding along what blocks it, and
    // moves the transform with it at once. Returns which sides touched something on the way.
    int Move(Vector3 displacement);
    // True when the last Move touched something below.
    bool IsGrounded() const { return (_lastFlags & CollisionBelow) != 0; }
    int LastCollisionFlags() const { return _lastFlags; }

    float Radius() const { return _radius; }
    float Height() const { return _height; }
    float SkinWidth() const { return _skinWidth; }
    void SetRadius(float radius);
    void SetHeight(float height);
    void SetSkinWidth(float skinWidth);

protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;

private:
    // Pushes the capsule out of non-trigger colliders it overlaps; returns the new centre.
    Vector3 Depenetrate(Vector3 centre);

    float _radius;
    float _height;
    float _skinWidth;
    int _lastFlags = CollisionNone;
    uint64_t _settledAt = 0;  // the world's solid-motion count when last pushed free
};

}  // namespace Engine
