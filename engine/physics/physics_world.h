#pragma once
// The physics world of a run, on Bullet: an engine service (Runtime::GetService<PhysicsWorld>)
// that holds every live collider, character controller and rigid body, steps the simulation
// once per fixed physics step and hands out trigger reports after each step.
//
// One step: colliders and kinematic bodies whose transform changed are moved; the world is
// stepped once by the fixed step (no substeps); dynamic bodies write their pose to their
// transforms; then trigger reports go out, in a fixed order (by the order in which the
// colliders entered the world): first every OnTriggerLeave, then every OnTriggerEnter, then
// one OnTriggerStay for every pair that overlaps (the step of entering included). A pair is
// any two overlapping colliders of different game objects of which at least one is a
// trigger; both objects' live components hear of it, each with the other collider. Reports
// never run inside Bullet. A collider that leaves the world (disabled, its object
// deactivated or destroyed) reports its leaves at that moment; a run being torn down reports
// nothing.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/service.h"
#include "engine/physics/physics.h"

class btCollisionObject;
class btVector3;

namespace Engine {

class Runtime;
class Collider;
class Rigidbody;
class CharacterController;

namespace Detail {
struct BulletWorld;
struct PairFilter;
struct RayWalk;
}  // namespace Detail

class PhysicsWorld final : public Service {
public:
    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Steps the world by the fixed step and hands out the triggers.
    FrameStages Stages() const override { return {FrameStage::Simulate}; }
    void RunStage(FrameStage stage) override;

    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                 int layerMask, QueryTriggers triggers) const;
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                       int layerMask, QueryTriggers triggers) const;
    // As Raycast, without the character controllers: see Physics::RaycastLevel.
    bool RaycastLevel(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggers triggers) const;

    Vector3 Gravity() const { return _gravity; }
    void SetGravity(Vector3 gravity);
    void SyncTransforms();
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    int ColliderCount() const { return int(_colliders.size()); }
    int BodyCount() const { return int(_bodies.size()); }
    // Number of overlapping trigger pairs found by the last step.
    int TriggerPairCount() const { return int(_pairs.size()); }

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterController;
    friend struct Detail::BulletWorld;
    friend struct Detail::PairFilter;

    struct Pair {
        uint64_t idA = 0;  // idA < idB
        uint64_t idB = 0;
        Ref<Collider> a;
        Ref<Collider> b;
    };
    enum class Report { Enter, Stay, Leave };

    void Register(Collider& collider);
    // Trigger pairs it was part of report OnTriggerLeave at once unless told otherwise.
    void Unregister(Collider& collider, bool reportLeave = true);
    void Refresh(Collider& collider);  // after a trigger or shape change
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void RebuildBody(Rigidbody& body);

    void AddStandalone(Collider& collider);
    void RemoveStandalone(Collider& collider);
    void SyncCollider(Collider& collider);
    void WakeBodiesIn(const btVector3& lo, const btVector3& hi);
    // Returns whether a MovePosition / MoveRotation target was applied.
    bool SyncBody(Rigidbody& body, bool applyTargets);
    void WriteBack(Rigidbody& body);
    void GatherPairs();
    void ReportPairs();
    void Deliver(const Pair& pair, Report report);
    static void Notify(Collider& self, Collider& other, Report report);
    bool NeedsPair(const Collider& a, const Collider& b) const;
    // The closest hit along the ray, in two legs, each walked by `walkLeg`.
    template <class Walk>
    bool Closest(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                 int layerMask, QueryTriggers triggers, const Walk& walkLeg) const;
    bool RaycastCollider(const Collider& collider, Vector3 origin, Vector3 direction,
                         RaycastHit& hit, float maxDistance) const;
    // Keeps the collider's box in the level tree (colliders without a body that are not
    // characters), which queries without characters walk.
    void AddToLevel(Collider& collider);
    void RemoveFromLevel(Collider& collider);
    bool LayersCollide(int layerA, int layerB) const;

    // The Bullet object that carries this collider now (its own or its body's), or null.
    static const btCollisionObject* ObjectOf(const Collider& collider);
    Detail::BulletWorld& Bullet() const { return *_bullet; }

    std::unique_ptr<Detail::BulletWorld> _bullet;
    Vector3 _gravity{0, -9.81f, 0};
    std::vector<Collider*> _colliders;
    std::vector<Rigidbody*> _bodies;
    std::vector<Pair> _pairs;  // overlapping now, sorted by (idA, idB)
    std::vector<Pair> _found;  // scratch of the step
    std::vector<Pair> _leaving;
    std::vector<Pair> _entering;
    std::vector<Pair> _staying;
    std::vector<char> _targeted;
    std::vector<std::pair<int, Rigidbody*>> _written;  // (depth, body) of the step
    uint32_t _ignoredLayers[32] = {};  // bit b of entry a: layers a and b do not collide
    uint64_t _nextId = 0;
    // Counts changes that may push a solid collider into a resting character (a solid
    // collider added or moved, a body moving); characters settle again when it changed.
    uint64_t _solidMotion = 1;
    // Steps until the broadphase trees are rebuilt for queries, once the resting colliders
    // have settled into Bullet's fixed tree after a change; 0: nothing pending.
    int _rebalanceIn = 0;
};

}  // namespace Engine
