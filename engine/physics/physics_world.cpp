/*
 * Mirrors colliders and rigid bodies into a Bullet world, steps it, and turns trigger overlaps
 * into component callbacks. A collider either stands alone with its own collision object or lends
 * its shape to one rigid body, and registration, scale changes and layer rules move it between or
 * rebuild these forms. Each step copies changed transforms into Bullet, simulates, writes moved
 * bodies back parents first, then compares touching trigger pairs with those of the step before.
 * Cached poses tell outside moves from the world's own writes, so whatever places an object must
 * refresh them. Callbacks run last because they may register or destroy the very things being
 * walked.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigidbody.h"

namespace Engine {
namespace {
// Bullet moves a resting proxy to its fixed tree two steps after its last change.
constexpr int kRebalanceDelay = 3;
}  // namespace

namespace Detail {

// Composes from the root down by recursion. A parent at (10,0,0) with scale 2 and no rotation puts
// a child at local (1,0,0) at (12,0,0). Scale is multiplied per axis, so the shear of a rotated
// child under an uneven scale is not represented.
Pose ReadPose(const Transform& transform) {
    const Transform* parent = transform.Parent();
    if (!parent)
        return {transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale()};
    Pose up = ReadPose(*parent);
    return {up.position + up.rotation * (up.scale * transform.LocalPosition()),
            glm::normalize(up.rotation * transform.LocalRotation()),
            up.scale * transform.LocalScale()};
}

// Bullet's capsule height leaves out the round ends, so both radii come off the full height.
// Radius 0.5 and height 2 at scale 1 give a cylinder of 1; at scale (2,1,1) the radius becomes 1
// and the cylinder 0, which is a sphere. The floors keep a squashed capsule from getting a zero
// radius or a negative length.
std::unique_ptr<btCollisionShape> MakeCapsule(float radius, float height, Vector3 scale) {
    float r = std::max(radius * std::max(scale.x, scale.z), 0.001f);
    float cylinder = std::max(height * scale.y - 2 * r, 0.0f);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

bool QueryAccepts(const btCollisionObject* object, int layerMask, QueryTriggers triggers) {
    const Collider* collider = ColliderOf(object);
    if (!collider) return false;
    if ((layerMask & Layers::MaskOf(collider->Layer())) == 0) return false;
    return !collider->IsTrigger() || triggers == QueryTriggers::Collide;
}

// With this callback set, Bullet skips its own group and mask test, so the filter values given
// when objects are added decide nothing. Bullet asks when a pair is formed, not on every step,
// which is why a change of layer rules has to add the objects again.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                         btBroadphaseProxy* proxy1) const {
    auto* object0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    auto* object1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    const Collider* a = ColliderOf(object0);
    const Collider* b = ColliderOf(object1);
    if (!a || !b) return false;
    bool reports = a->IsTrigger() || b->IsTrigger();
    bool dynamic = !object0->isStaticOrKinematicObject() || !object1->isStaticOrKinematicObject();
    return (reports || dynamic) && world.NeedsPair(*a, *b);
}

BulletWorld::BulletWorld(const PhysicsWorld& owner) : filter(owner) {
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    // Resting colliders keep their boxes; moved ones are updated one by one.
    world.setForceUpdateAllAabbs(false);
}

namespace {

// The centre offset uses the signed scale, so a mirrored object mirrors its offset although its
// shape is built from absolute scale. At position (0,1,0), scale 2 and centre (0,0.5,0) the shape
// sits at (0,2,0). Upright colliders ignore the rotation of the shape itself but not that of the
// offset.
btTransform PlaceCollider(const Collider& collider, const Pose& pose, bool upright) {
    Vector3 centre = pose.position + pose.rotation * (pose.scale * collider.Center());
    return btTransform(upright ? btQuaternion::getIdentity() : ToBt(pose.rotation), ToBt(centre));
}

// Exact comparison works because the cached values come from ReadPose too: an untouched transform
// yields the same numbers again.
bool SamePose(const Pose& pose, Vector3 position, Quaternion rotation, Vector3 scale) {
    return pose.position == position && pose.rotation == rotation && pose.scale == scale;
}

}  // namespace
}  // namespace Detail

using Detail::FromBt;
using Detail::ToBt;

PhysicsWorld::PhysicsWorld(Runtime&) : _bullet(std::make_unique<Detail::BulletWorld>(*this)) {
    _bullet->world.setGravity(ToBt(_gravity));
}

// Bodies go first because unregistering one turns its collider into a standalone object, which the
// second loop then removes. Each call shortens its list by one, so both loops end.
PhysicsWorld::~PhysicsWorld() {
    // Whatever is still registered leaves quietly; the components outlive no world.
    while (!_bodies.empty()) Unregister(*_bodies.back());
    while (!_colliders.empty()) {
        Unregister(*_colliders.back(), false);
    }
}

// Null while the collider is in neither form, or is standalone but not in the broadphase.
const btCollisionObject* PhysicsWorld::ObjectOf(const Collider& collider) {
    if (collider._body && collider._body->_rigidBody) return collider._body->_rigidBody.get();
    if (collider._object && collider._object->getBroadphaseHandle()) return collider._object.get();
    return nullptr;
}

// ---- registration ----

void PhysicsWorld::Register(Collider& collider) {
    if (collider._world) return;
    collider._world = this;
    // A new number for each registration, so pairs recorded under an earlier one no longer match
    // this collider.
    collider._id = ++_nextId;
    collider._index = int(_colliders.size());
    _colliders.push_back(&collider);
    // Upright colliders never join a body. A body takes one collider, so further ones on the same
    // object stay standalone; if the body registers after the collider, RebuildBody makes the link
    // instead.
    if (!collider._upright) {
        Rigidbody* body = collider.GetGameObject().GetComponent<Rigidbody>();
        if (body && body->_world == this && !body->_collider) {
            body->_collider = &collider;
            collider._body = body;
            RebuildBody(*body);
            return;
        }
    }
    AddStandalone(collider);
}

void PhysicsWorld::Unregister(Collider& collider, bool reportLeave) {
    if (collider._world != this) return;
    Collider* last = _colliders.back();
    _colliders[size_t(collider._index)] = last;
    last->_index = collider._index;
    _colliders.pop_back();
    // Must follow the swap: when the collider is itself the last entry, the line that updates the
    // last entry's index writes to this same field.
    collider._index = -1;
    collider._world = nullptr;  // out before its body looks for another collider
    if (Rigidbody* body = collider._body) {
        body->_collider = nullptr;
        collider._body = nullptr;
        RebuildBody(*body);
    } else {
        RemoveStandalone(collider);
    }

    // A stable partition keeps the remaining pairs sorted by id, which the merge in ReportPairs
    // relies on. The removed ones are copied out before any callback, since a callback may change
    // the list.
    std::vector<Pair> gone;
    auto kept = std::stable_partition(_pairs.begin(), _pairs.end(), [&](const Pair& pair) {
        return pair.idA != collider._id && pair.idB != collider._id;
    });
    gone.assign(kept, _pairs.end());
    _pairs.erase(kept, _pairs.end());
    // A run being torn down reports nothing: the other side may be half gone.
    if (!reportLeave || Runtime::Current().IsShuttingDown()) return;
    for (const Pair& pair : gone) Deliver(pair, Report::Leave);
}

// Taking the object out and adding it again makes Bullet drop its pairs and read the flags anew.
// The shape is kept as long as it exists and the scale is unchanged.
void PhysicsWorld::Refresh(Collider& collider) {
    if (collider._body) {
        RebuildBody(*collider._body);
        return;
    }
    RemoveStandalone(collider);
    AddStandalone(collider);
}

// The object must not be in the Bullet world on entry: it would be added twice, and replacing the
// shape below frees one still in use.
void PhysicsWorld::AddStandalone(Collider& collider) {
    Detail::Pose pose = Detail::ReadPose(collider.GetTransform());
    Vector3 scale = glm::abs(pose.scale);
    if (!collider._shape || scale != collider._shapeScale) {
        collider._shape = collider.MakeShape(scale);
        collider._shapeScale = scale;
    }
    if (!collider._object) collider._object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *collider._object;
    object.setCollisionShape(collider._shape.get());
    object.setUserPointer(&collider);
    int flags = collider._upright ? btCollisionObject::CF_KINEMATIC_OBJECT
                                  : btCollisionObject::CF_STATIC_OBJECT;
    if (collider._trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    btTransform placed = Detail::PlaceCollider(collider, pose, collider._upright);
    object.setWorldTransform(placed);
    object.setInterpolationWorldTransform(placed);
    // Resting solid colliders sleep, so pairs between them are never tested; triggers and
    // characters stay awake so their pairs are.
    object.forceActivationState(collider._trigger || collider._upright ? DISABLE_DEACTIVATION
                                                                       : ISLAND_SLEEPING);
    collider._cachedPosition = pose.position;
    collider._cachedRotation = pose.rotation;
    collider._cachedScale = pose.scale;
    _bullet->world.addCollisionObject(&object, btBroadphaseProxy::DefaultFilter,
                                      btBroadphaseProxy::AllFilter);
    AddToLevel(collider);
    // Counts changes of solid geometry; triggers block nothing, so they leave it alone.
    if (!collider._trigger) ++_solidMotion;
    _rebalanceIn = kRebalanceDelay;
}

// Runs after the object joins the Bullet world, because the leaf copies the box of the broadphase
// proxy, which does not exist before then.
void PhysicsWorld::AddToLevel(Collider& collider) {
    const btBroadphaseProxy* proxy = collider._object->getBroadphaseHandle();
    if (collider._upright || !proxy) return;
    collider._levelLeaf = _bullet->level.insert(
        btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax), collider._object.get());
}

void PhysicsWorld::RemoveFromLevel(Collider& collider) {
    if (!collider._levelLeaf) return;
    _bullet->level.remove(collider._levelLeaf);
    collider._levelLeaf = nullptr;
}

// Does nothing to a collider that is already out. The collision object is kept for the next
// AddStandalone.
void PhysicsWorld::RemoveStandalone(Collider& collider) {
    RemoveFromLevel(collider);
    if (collider._object && collider._object->getBroadphaseHandle()) {
        _bullet->world.removeCollisionObject(collider._object.get());
        _rebalanceIn = kRebalanceDelay;
    }
}

void PhysicsWorld::Register(Rigidbody& body) {
    if (body._world) return;
    body._world = this;
    body._index = int(_bodies.size());
    _bodies.push_back(&body);
    RebuildBody(body);
}

void PhysicsWorld::Unregister(Rigidbody& body) {
    if (body._world != this) return;
    if (body._rigidBody && body._rigidBody->isInWorld())
        _bullet->world.removeRigidBody(body._rigidBody.get());
    body._rigidBody.reset();
    // The collider outlives its body here and goes back to being a static object of its own. The
    // Bullet body is destroyed first, as it still points to the shape that AddStandalone may
    // replace.
    if (Collider* collider = body._collider) {
        collider->_body = nullptr;
        body._collider = nullptr;
        AddStandalone(*collider);
    }
    Rigidbody* last = _bodies.back();
    _bodies[size_t(body._index)] = last;
    last->_index = body._index;
    _bodies.pop_back();
    body._index = -1;
    body._world = nullptr;
}

// Recreates the Bullet body from the current definition, collider and transform. Velocities are
// carried over by hand for dynamic bodies; contacts and sleep are lost, so the new body starts
// awake. Pending move targets live on the Rigidbody and survive.
void PhysicsWorld::RebuildBody(Rigidbody& body) {
    btVector3 velocity(0, 0, 0), spin(0, 0, 0);
    if (body._rigidBody) {
        velocity = body._rigidBody->getLinearVelocity();
        spin = body._rigidBody->getAngularVelocity();
        if (body._rigidBody->isInWorld()) _bullet->world.removeRigidBody(body._rigidBody.get());
        body._rigidBody.reset();
    }
    if (!body._collider) {
        // Adopts the first registered, non-upright collider that has no body. Its standalone
        // object leaves first, otherwise the same shape would be in the world twice and collide
        // with its own body.
        for (Collider* collider : body.GetGameObject().GetComponents<Collider>()) {
            if (collider->_world == this && !collider->_upright && !collider->_body) {
                RemoveStandalone(*collider);
                body._collider = collider;
                collider->_body = &body;
                break;
            }
        }
    }
    Detail::Pose pose = Detail::ReadPose(body.GetTransform());
    btCollisionShape* shape = nullptr;
    Vector3 centre(0);
    Collider* collider = body._collider;
    if (collider) {
        Vector3 scale = glm::abs(pose.scale);
        if (!collider->_shape || scale != collider->_shapeScale) {
            collider->_shape = collider->MakeShape(scale);
            collider->_shapeScale = scale;
        }
        shape = collider->_shape.get();
        centre = collider->Center();
    } else {
        if (!body._emptyShape) body._emptyShape = std::make_unique<btEmptyShape>();
        shape = body._emptyShape.get();
    }
    // Bullet takes a body's origin as its centre of mass, so the body is placed at the shape's
    // centre and this offset leads back to the transform. With centre (0,1,0) and scale 2 the
    // offset is (0,2,0): an unrotated transform at y 0 gives a Bullet origin at y 2, and WriteBack
    // subtracts the 2 again.
    body._center = pose.scale * centre;
    const RigidbodyDef& def = body._def;
    // Bullet treats zero mass as immovable, so the lower bound keeps a dynamic body dynamic even
    // when its mass is set to 0.
    float mass = def.isKinematic ? 0.0f : std::max(def.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) {
        if (collider) {
            shape->calculateLocalInertia(mass, inertia);
        } else {
            // An empty shape has no inertia to compute. A small even value, 0.2 per axis for mass
            // 2, lets such a body still turn.
            inertia = btVector3(1, 1, 1) * (0.1f * mass);
        }
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    // Bullet reads damping as the share of speed lost per second, hence the range 0 to 1.
    info.m_linearDamping = std::clamp(def.drag, 0.0f, 1.0f);
    info.m_angularDamping = std::clamp(def.angularDrag, 0.0f, 1.0f);
    info.m_startWorldTransform =
        btTransform(ToBt(pose.rotation), ToBt(pose.position + pose.rotation * body._center));
    body._rigidBody = std::make_unique<btRigidBody>(info);
    btRigidBody& rigid = *body._rigidBody;
    rigid.setUserPointer(collider);
    int flags = rigid.getCollisionFlags();
    // Zero mass made the constructor flag the body static. The flag is swapped before the body is
    // added, because Bullet puts static bodies to sleep and leaves them out of its list of moving
    // ones.
    if (def.isKinematic) {
        flags =
            (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
        rigid.setActivationState(DISABLE_DEACTIVATION);
    }
    if (collider && collider->_trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rigid.setCollisionFlags(flags);
    // Has to be set before adding: addRigidBody gives world gravity to every dynamic body without
    // this flag.
    if (!def.useGravity) rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    _bullet->world.addRigidBody(&rigid, btBroadphaseProxy::DefaultFilter,
                                btBroadphaseProxy::AllFilter);
    if (!def.useGravity) rigid.setGravity(btVector3(0, 0, 0));
    if (!def.isKinematic) {
        rigid.setLinearVelocity(velocity);
        rigid.setAngularVelocity(spin);
    }
    body._cachedPosition = pose.position;
    body._cachedRotation = pose.rotation;
    body._cachedScale = pose.scale;
}

// ---- stepping ----

void PhysicsWorld::SyncCollider(Collider& collider) {
    Detail::Pose pose = Detail::ReadPose(collider.GetTransform());
    if (Detail::SamePose(pose, collider._cachedPosition, collider._cachedRotation,
                         collider._cachedScale)) {
        return;
    }
    // Compared as absolute values, so flipping from scale 1 to -1 keeps the shape and only moves
    // its centre. A real change of size needs a new shape and a fresh entry in the world.
    if (glm::abs(pose.scale) != collider._shapeScale) {
        RemoveStandalone(collider);
        AddStandalone(collider);
        return;
    }
    btCollisionObject& object = *collider._object;
    btVector3 lo, hi, newLo, newHi;
    // Taken before the move and later joined with the new box. A platform going from y 0..1 to y
    // 2..3 wakes bodies anywhere in 0..3, both those that rested on it and those now in its way.
    collider._shape->getAabb(object.getWorldTransform(), lo, hi);
    btTransform placed = Detail::PlaceCollider(collider, pose, collider._upright);
    object.setWorldTransform(placed);
    object.setInterpolationWorldTransform(placed);
    _bullet->world.updateSingleAabb(&object);
    // The level tree is separate from Bullet's broadphase, so its leaf has to follow too or
    // character-free queries would look in the old place.
    if (collider._levelLeaf) {
        const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
        btDbvtVolume box = btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax);
        _bullet->level.update(collider._levelLeaf, box);
    }
    if (!collider._trigger) {
        ++_solidMotion;
        // Bodies asleep on or against it would hang in the air or stay in its way.
        collider._shape->getAabb(placed, newLo, newHi);
        lo.setMin(newLo);
        hi.setMax(newHi);
        WakeBodiesIn(lo, hi);
    }
    // Characters are left out: one that walks every step would keep restarting the countdown and
    // the trees would never be rebuilt.
    if (!collider._upright) _rebalanceIn = kRebalanceDelay;
    collider._cachedPosition = pose.position;
    collider._cachedRotation = pose.rotation;
    collider._cachedScale = pose.scale;
}

// The margin catches bodies that rest near the box without overlapping it. Every registered body
// must have its Bullet body by now, which Register sees to.
void PhysicsWorld::WakeBodiesIn(const btVector3& lo, const btVector3& hi) {
    const btVector3 reach(0.1f, 0.1f, 0.1f);
    for (Rigidbody* body : _bodies) {
        btRigidBody& rigid = *body->_rigidBody;
        if (rigid.isActive() || body->_def.isKinematic) continue;
        btVector3 bodyLo, bodyHi;
        rigid.getAabb(bodyLo, bodyHi);
        if (TestAabbAgainstAabb2(lo - reach, hi + reach, bodyLo, bodyHi)) rigid.activate(true);
    }
}

// Returns true only when a requested target was applied; RunStage uses that to decide which
// kinematic bodies to write back.
bool PhysicsWorld::SyncBody(Rigidbody& body, bool applyTargets) {
    Detail::Pose pose = Detail::ReadPose(body.GetTransform());
    bool moved =
        !Detail::SamePose(pose, body._cachedPosition, body._cachedRotation, body._cachedScale);
    // The rebuild already places the body at the new pose, so the move is done. A pending target
    // still applies below, to the new Bullet body, which is why the reference is taken afterwards.
    if (moved && pose.scale != body._cachedScale) {
        RebuildBody(body);  // the shape is made again at the new scale
        moved = false;
    }
    bool targeted = applyTargets && (body._hasTargetPosition || body._hasTargetRotation);
    if (!moved && !targeted) return false;
    btRigidBody& rigid = *body._rigidBody;
    btTransform current = rigid.getWorldTransform();
    Quaternion rotation = moved ? pose.rotation : FromBt(current.getRotation());
    // Worked out before a target rotation replaces the current one, because Bullet's origin was
    // offset using the rotation the body has now. A part without a target keeps its value, so
    // turning a body does not shift its transform's position.
    Vector3 position =
        moved ? pose.position : FromBt(current.getOrigin()) - rotation * body._center;
    if (targeted && body._hasTargetRotation) rotation = body._targetRotation;
    if (targeted && body._hasTargetPosition) position = body._targetPosition;
    if (targeted) body._hasTargetPosition = body._hasTargetRotation = false;
    btTransform placed(ToBt(rotation), ToBt(position + rotation * body._center));
    rigid.setWorldTransform(placed);
    // A kinematic body keeps its old interpolation transform on purpose: Bullet derives its
    // velocity from the difference, and that is what pushes and carries dynamic bodies. For a
    // dynamic body the jump is a teleport and must not look like speed.
    if (!body._def.isKinematic) {
        rigid.setInterpolationWorldTransform(placed);
        rigid.activate(true);
    }
    _bullet->world.updateSingleAabb(&rigid);
    ++_solidMotion;
    body._cachedPosition = pose.position;
    body._cachedRotation = pose.rotation;
    body._cachedScale = pose.scale;
    return targeted;
}

// Undoes the centre offset, then reads the pose back instead of caching what was written. Going
// through the parents can change the last digits, and SyncBody would take that for a move from
// outside.
void PhysicsWorld::WriteBack(Rigidbody& body) {
    const btTransform& placed = body._rigidBody->getWorldTransform();
    Quaternion rotation = glm::normalize(FromBt(placed.getRotation()));
    Vector3 position = FromBt(placed.getOrigin()) - rotation * body._center;
    Transform& transform = body.GetTransform();
    transform.SetPositionAndRotation(position, rotation);
    Detail::Pose pose = Detail::ReadPose(transform);
    body._cachedPosition = pose.position;
    body._cachedRotation = pose.rotation;
    body._cachedScale = pose.scale;
}

void PhysicsWorld::SyncTransforms() {
    for (Collider* collider : _colliders) {
        if (!collider->_body) SyncCollider(*collider);
    }
    // Targets stay pending for the next step; here bodies just follow their transforms.
    for (Rigidbody* body : _bodies) SyncBody(*body, false);
}

void PhysicsWorld::RunStage(FrameStage) {
    const float deltaTime = Time::FixedDeltaTime();
    for (Collider* collider : _colliders) {
        if (!collider->_body) SyncCollider(*collider);
    }
    // Kinematic bodies told where to go write their pose back after the step.
    _targeted.assign(_bodies.size(), 0);
    // The flags share indices with the body list, which is sound because nothing registers or
    // leaves before the callbacks at the end of the step.
    for (size_t i = 0; i < _bodies.size(); ++i) _targeted[i] = SyncBody(*_bodies[i], true);

    // Zero substeps makes Bullet advance once by exactly this time, with no splitting or
    // interpolation of its own.
    _bullet->world.stepSimulation(deltaTime, 0, deltaTime);
    // Bullet re-inserts the resting tree's leaves a few a step for a hundred steps after
    // anything settles into it, which undoes the rebuild below and leaves every query on a
    // worse tree; the rebuild is what keeps that tree in shape.
    _bullet->broadphase.m_fixedleft = 0;

    // Parents first, so a body under another moved body (a ragdoll's limbs) lands where its
    // own simulation put it; every pose is read back once all are written.
    _written.clear();
    for (size_t i = 0; i < _bodies.size(); ++i) {
        Rigidbody& body = *_bodies[i];
        bool dynamic = !body._def.isKinematic;
        // Sleeping bodies have not moved, so their transforms are left untouched. A kinematic body
        // without a target takes its pose from the transform, so there is nothing to write.
        if ((dynamic && body._rigidBody->isActive()) || (!dynamic && _targeted[i])) {
            int depth = 0;
            for (const Transform* t = body.GetTransform().Parent(); t; t = t->Parent()) ++depth;
            _written.emplace_back(depth, &body);
        }
    }
    if (!_written.empty()) {
        std::stable_sort(_written.begin(), _written.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [depth, body] : _written) WriteBack(*body);
        for (const auto& [depth, body] : _written) {
            Detail::Pose pose = Detail::ReadPose(body->GetTransform());
            body->_cachedPosition = pose.position;
            body->_cachedRotation = pose.rotation;
            body->_cachedScale = pose.scale;
        }
        ++_solidMotion;
    }
    // Colliders that stop moving drift into Bullet's tree of resting objects one insertion at
    // a time, which leaves it lopsided and every ray slower; rebuild both trees once settled.
    if (_rebalanceIn > 0 && --_rebalanceIn == 0) {
        // Each change sets the countdown to 3. A change seen at the start of one step leaves 2 at
        // its end, then 1, then 0, so the rebuild comes two steps later, and further changes put
        // it off again.
        _bullet->broadphase.optimize();
        _bullet->level.optimizeTopDown();
    }
    GatherPairs();
    ReportPairs();
}

// ---- triggers ----

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const {
    // The masks keep both the index and the shift within 0..31, so layer 33 is read as layer 1.
    return (_ignoredLayers[layerA & 31] & (1u << (layerB & 31))) == 0;
}

// Colliders of one object never pair, so a trigger does not report its own object's body.
bool PhysicsWorld::NeedsPair(const Collider& a, const Collider& b) const {
    if (&a.GetGameObject() == &b.GetGameObject()) return false;
    return LayersCollide(a.Layer(), b.Layer());
}

void PhysicsWorld::GatherPairs() {
    _found.clear();
    btCollisionDispatcher& dispatcher = _bullet->dispatcher;
    int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* object0 = manifold->getBody0();
        const btCollisionObject* object1 = manifold->getBody1();
        // Combining the flags with "or" passes a contact when at least one side is a trigger;
        // contacts between two solid objects are Bullet's business alone.
        if (((object0->getCollisionFlags() | object1->getCollisionFlags()) &
             btCollisionObject::CF_NO_CONTACT_RESPONSE) == 0) {
            continue;
        }
        bool touching = false;
        for (int p = 0; p < manifold->getNumContacts() && !touching; ++p) {
            // Bullet also keeps contact points for shapes that are merely close, with a positive
            // distance. Only zero or negative means touching.
            touching = manifold->getContactPoint(p).getDistance() <= 0;
        }
        if (!touching) continue;
        Collider* a = Detail::ColliderOf(object0);
        Collider* b = Detail::ColliderOf(object1);
        if (!a || !b || a->_world != this || b->_world != this) continue;
        // The lower id goes first, so a pair has one form whichever way round Bullet lists it.
        // Sorting, removing duplicates and comparing with the last step all depend on it.
        if (a->_id > b->_id) std::swap(a, b);
        _found.push_back({a->_id, b->_id, Ref<Collider>(a), Ref<Collider>(b)});
    }
    auto order = [](const Pair& x, const Pair& y) {
        return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB;
    };
    std::sort(_found.begin(), _found.end(), order);
    // Two colliders can share more than one manifold; without this they would be reported more
    // than once a step.
    _found.erase(
        std::unique(_found.begin(), _found.end(),
                    [](const Pair& x, const Pair& y) { return x.idA == y.idA && x.idB == y.idB; }),
        _found.end());
}

void PhysicsWorld::ReportPairs() {
    _leaving.clear();
    _entering.clear();
    auto before = [](const Pair& x, const Pair& y) {
        return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB;
    };
    // Walks both sorted lists together. With old pairs 1-2 and 3-4 and found pairs 1-2 and 5-6,
    // the pair 3-4 leaves, 5-6 enters and 1-2 is passed over in both.
    size_t o = 0, n = 0;
    while (o < _pairs.size() || n < _found.size()) {
        if (n == _found.size() || (o < _pairs.size() && before(_pairs[o], _found[n]))) {
            _leaving.push_back(_pairs[o++]);
        } else if (o == _pairs.size() || before(_found[n], _pairs[o])) {
            _entering.push_back(_found[n++]);
        } else {
            ++o;
            ++n;
        }
    }
    // The new list is in place before any callback, so an Unregister made by one edits the current
    // state and does not repeat a leave. Stay walks a copy because that edit can shrink the list;
    // new pairs are in it, so they get Enter and Stay in the same step.
    _pairs.swap(_found);
    _staying.assign(_pairs.begin(), _pairs.end());

    // An earlier callback may have removed or registered again either side. The id test turns away
    // a collider that came back under a new number.
    auto current = [this](const Pair& pair) {
        return pair.a && pair.b && pair.a->_world == this && pair.b->_world == this &&
               pair.a->_id == pair.idA && pair.b->_id == pair.idB;
    };
    for (const Pair& pair : _leaving) {
        // Leave asks only that both still exist, since a collider that has left the world should
        // still be reported as gone.
        if (pair.a && pair.b) Deliver(pair, Report::Leave);
    }
    for (const Pair& pair : _entering) {
        if (current(pair)) Deliver(pair, Report::Enter);
    }
    for (const Pair& pair : _staying) {
        if (current(pair)) Deliver(pair, Report::Stay);
    }
}

void PhysicsWorld::Deliver(const Pair& pair, Report report) {
    if (pair.a && pair.b) Notify(*pair.a, *pair.b, report);
    // Tested again because the first side's callbacks may have destroyed either collider.
    if (pair.a && pair.b) Notify(*pair.b, *pair.a, report);
}

void PhysicsWorld::Notify(Collider& self, Collider& other, Report report) {
    Ref<GameObject> object(&self.GetGameObject());
    Ref<Collider> selfRef(&self), otherRef(&other);
    // A callback may add or remove components or destroy the object, so the owner, both colliders
    // and the list size are looked up anew on each turn. Disabled components are skipped.
    for (size_t i = 0;; ++i) {
        GameObject* owner = object.Get();
        if (!owner || !selfRef || !otherRef || i >= owner->Components().size()) return;
        Component& component = *owner->Components()[i];
        if (!component.IsActiveAndEnabled()) continue;
        switch (report) {
            case Report::Enter:
                component.OnTriggerEnter(other);
                break;
            case Report::Stay:
                component.OnTriggerStay(other);
                break;
            case Report::Leave:
                component.OnTriggerLeave(other);
                break;
        }
    }
}

// ---- settings and queries ----

void PhysicsWorld::SetGravity(Vector3 gravity) {
    _gravity = gravity;
    _bullet->world.setGravity(ToBt(gravity));
    // Bullet hands new gravity only to bodies that are awake. Sleeping ones are set here and
    // woken, or they would stay at rest under the old pull.
    for (Rigidbody* body : _bodies) {
        if (body->_def.useGravity && !body->_def.isKinematic) {
            body->_rigidBody->setGravity(ToBt(gravity));
            body->_rigidBody->activate(true);
        }
    }
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    layerA &= 31;
    layerB &= 31;
    if (ignore) {
        // Both rows are set so the lookup works in either order: ignoring 6 and 7 sets bit 7 in
        // row 6 and bit 6 in row 7.
        _ignoredLayers[layerA] |= 1u << layerB;
        _ignoredLayers[layerB] |= 1u << layerA;
    } else {
        _ignoredLayers[layerA] &= ~(1u << layerB);
        _ignoredLayers[layerB] &= ~(1u << layerA);
    }
    // Pairs the broadphase already holds were let in under the old rule.
    for (Collider* collider : _colliders) {
        if (!collider->_body) Refresh(*collider);
    }
    // Each body is rebuilt once and takes its collider along, so the loop above leaves those out.
    // Trigger pairs that the new rule forbids are missing from the next step's contacts and get
    // their Leave there.
    for (Rigidbody* body : _bodies) RebuildBody(*body);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    return !LayersCollide(layerA, layerB);
}

}  // namespace Engine
