// Our physics layer against the raw Bullet calls it wraps, on the same level: a 40 × 40 m
// floor (a box) with 60 box walls and 10 characters. The raw side is written as a careful
// Bullet user would: resting objects asleep, the layer's box margins, exact rays (Bullet's
// broadphase walk, then the slab test in each box's frame) that skip the caster's own
// capsule, and the same tree history as the layer's. Before any timing each pair is run
// side by side and must agree (hits, distances, positions); a pair that does not is skipped
// with the first difference as its error.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"

using namespace Engine;

namespace {

constexpr int kWalls = 60;
constexpr int kCharacters = 10;
constexpr int kRays = 512;
constexpr float kRadius = 0.4f;
constexpr float kHeight = 1.8f;
// Walks turn back beyond this distance from the centre on either axis, so every move of a
// long run is made on the floor among the walls.
constexpr float kRoam = 16;
// Bullet's GJK ray test rounds box edges by the margin, and stops within a millimetre of a
// surface; ours is exact.
constexpr float kWallMargin = 0.04f;
constexpr float kSurfaceTolerance = 0.002f;
constexpr float kPositionTolerance = 1e-3f;

struct Wall {
    Vector3 position;
    float yaw;
    Vector3 size;
};

struct Ray {
    Vector3 origin;
    Vector3 direction;
};

std::vector<Wall> MakeWalls() {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-18, 18), turn(0, 180), length(2, 6);
    std::vector<Wall> walls;
    for (int i = 0; i < kWalls; ++i) {
        walls.push_back(
            {{place(random), 1.5f, place(random)}, turn(random), {length(random), 3, 0.3f}});
    }
    return walls;
}

// How far inside each face of the wall the point is (negative: outside it).
Vector3 Inset(const Wall& wall, Vector3 point) {
    Vector3 local = glm::inverse(Math::Euler(0, wall.yaw, 0)) * (point - wall.position);
    return wall.size * 0.5f - glm::abs(local);
}

bool NearWall(Vector3 point, const std::vector<Wall>& walls, float clearance) {
    return std::any_of(walls.begin(), walls.end(), [&](const Wall& wall) {
        return glm::all(glm::greaterThanEqual(Inset(wall, point), Vector3(-clearance)));
    });
}

// Whether a point on the wall's surface lies within the margin of one of its edges.
bool OnRoundedEdge(const Wall& wall, Vector3 point) {
    Vector3 inset = Inset(wall, point);
    int near = 0;
    for (int axis = 0; axis < 3; ++axis) near += inset[axis] < kWallMargin + 1e-3f;
    return near >= 2;
}

// Rays from eye height in the open (an eye is never inside a wall), in every direction.
std::vector<Ray> MakeRays() {
    const std::vector<Wall> walls = MakeWalls();
    std::mt19937 random(11);
    std::uniform_real_distribution<float> place(-19, 19), angle(0, 6.2831853f);
    std::vector<Ray> rays;
    while (int(rays.size()) < kRays) {
        float a = angle(random);
        Vector3 origin{place(random), 1, place(random)};
        if (NearWall(origin, walls, 0)) continue;
        rays.push_back({origin, {std::sin(a), 0, std::cos(a)}});
    }
    return rays;
}

// In a row across the level, each clear of the walls.
std::vector<Vector3> CharacterStarts() {
    const std::vector<Wall> walls = MakeWalls();
    std::vector<Vector3> starts;
    for (int i = 0; i < kCharacters; ++i) {
        Vector3 start{-15.0f + 3.3f * float(i), 0.01f, -12};
        while (NearWall(start + Vector3(0, 1, 0), walls, kRadius + 0.1f)) start.z += 0.25f;
        starts.push_back(start);
    }
    return starts;
}

// The horizontal walking direction from `at`: the ray's, turned back towards the centre on
// an axis where it would leave the roaming square.
Vector3 Heading(Vector3 at, Vector3 direction) {
    for (int axis : {0, 2}) {
        if (std::abs(at[axis]) > kRoam && at[axis] * direction[axis] > 0)
            direction[axis] = -direction[axis];
    }
    return direction;
}

btVector3 ToBt(Vector3 v) {
    return btVector3(v.x, v.y, v.z);
}
Vector3 FromBt(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}

// The level made of our components.
struct OurLevel {
    OurLevel() {
        GameObject& floor = GameObject::Create("floor");
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>(BoxColliderDef{.size = {40, 1, 40}});
        for (const Wall& wall : MakeWalls()) {
            GameObject& object = GameObject::Create("wall");
            object.GetTransform().SetPosition(wall.position);
            object.GetTransform().SetRotation(Math::Euler(0, wall.yaw, 0));
            object.AddComponent<BoxCollider>(BoxColliderDef{.size = wall.size});
            walls.push_back(&object);
        }
        for (Vector3 start : CharacterStarts()) {
            GameObject& object = GameObject::Create("character");
            object.SetLayer(Layers::Survivor);
            object.GetTransform().SetPosition(start);
            characters.push_back(&object.AddComponent<CharacterController>(CharacterControllerDef{
                .radius = kRadius, .height = kHeight, .center = {0, kHeight / 2, 0}}));
        }
        world = &runtime.GetService<PhysicsWorld>();
        for (int i = 0; i < 10; ++i)
            world->RunStage(Engine::FrameStage::Simulate);  // a level that has run a while
    }
    // The capsule's centre, as the raw level keeps it.
    static Vector3 Centre(const CharacterController& character) {
        return character.GetTransform().Position() + Vector3(0, kHeight / 2, 0);
    }
    Runtime runtime;
    PhysicsWorld* world = nullptr;
    std::vector<GameObject*> walls;  // in the order of MakeWalls()
    std::vector<CharacterController*> characters;
};

// A closest-result callback (ray or sweep) that skips the caster's own object.
template <class Closest>
struct NotMe : Closest {
    NotMe(const btCollisionObject* me, const btVector3& from, const btVector3& to)
        : Closest(from, to), me(me) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != me && Closest::needsCollision(proxy);
    }
    const btCollisionObject* me;
};

// The same level as bare Bullet objects in a bare Bullet world, filtered as a careful user
// of Bullet would: the group is the layer bit, and the mask lets only queries (kQueryGroup)
// see them, so static and character objects never pair in the broadphase.
constexpr int kQueryGroup = 1 << 30;

enum class RawRay { Slab, Gjk, Default };

// Which broadphase trees the raw level queries: the ones the layer's history leaves (rebuilt
// once everything has settled, then as Bullet keeps them for a few steps), or freshly rebuilt.
enum class RawTrees { SameHistory, Fresh };

struct RawLevel {
    explicit RawLevel(RawTrees trees = RawTrees::SameHistory) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        floorShape = MakeBox(btVector3(20, 0.5f, 20));
        Add(floorShape.get(), btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)), 1);
        for (const Wall& wall : MakeWalls()) {
            shapes.push_back(MakeBox(ToBt(wall.size * 0.5f)));
            Quaternion q = Math::Euler(0, wall.yaw, 0);
            Add(shapes.back().get(),
                btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBt(wall.position)), 1);
        }
        capsule = std::make_unique<btCapsuleShape>(kRadius, kHeight - 2 * kRadius);
        for (Vector3 start : CharacterStarts()) {
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(capsule.get());
            object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
            object->setActivationState(DISABLE_DEACTIVATION);
            object->setWorldTransform(btTransform(
                btQuaternion::getIdentity(), btVector3(start.x, start.y + kHeight / 2, start.z)));
            world.addCollisionObject(object.get(), 1 << Layers::Survivor, kQueryGroup);
            characters.push_back(std::move(object));
        }
        // The layer's history: the trees rebuilt once the resting objects have settled into
        // the fixed tree, then a few more steps. (Each step re-inserts a leaf or two, so a
        // tree measured right after its rebuild makes sweeps some 15 % cheaper than it stays.)
        for (int i = 0; i < 3; ++i) world.stepSimulation(0.02f, 0);
        broadphase.optimize();
        for (int i = 3; i < 10; ++i) world.stepSimulation(0.02f, 0);
        if (trees == RawTrees::Fresh) broadphase.optimize();
    }
    ~RawLevel() {
        for (auto& object : statics) world.removeCollisionObject(object.get());
        for (auto& object : characters) world.removeCollisionObject(object.get());
    }
    // Bullet's own default margin for a thin box is a tenth of its thinnest side; the layer
    // keeps 0.04 m where the box allows it.
    static std::unique_ptr<btBoxShape> MakeBox(const btVector3& half) {
        auto shape = std::make_unique<btBoxShape>(half);
        shape->setMargin(std::min(0.04f, std::min({half.x(), half.y(), half.z()}) * 0.5f));
        return shape;
    }
    void Add(btCollisionShape* shape, const btTransform& pose, int group) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape);
        object->setWorldTransform(pose);
        // Static bodies added as rigid bodies fall asleep this way; resting, they are never
        // refitted into the moving objects' tree.
        object->setActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(object.get(), group, kQueryGroup);
        statics.push_back(std::move(object));
    }
    // A masked closest hit that skips the caster's own capsule; the distance along the
    // segment, or a negative value for no hit. Slab: Bullet's broadphase walk, then the exact
    // slab test in each box's own frame (capsules by Bullet's GJK ray test), as a careful
    // user would write it. Gjk: Bullet's exact ray test for every shape, which is far slower.
    // Default: Bullet's default ray test, which can stop short of a box.
    float Ray(const btVector3& from, const btVector3& to, int mask,
              const btCollisionObject* self = nullptr, RawRay kind = RawRay::Slab) {
        if (kind == RawRay::Slab) return SlabRay(from, to, mask, self);
        NotMe<btCollisionWorld::ClosestRayResultCallback> callback(self, from, to);
        callback.m_collisionFilterGroup = kQueryGroup;
        callback.m_collisionFilterMask = mask;
        if (kind == RawRay::Gjk)
            callback.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        world.rayTest(from, to, callback);
        return callback.hasHit() ? callback.m_closestHitFraction * (to - from).length() : -1;
    }
    float SlabRay(const btVector3& from, const btVector3& to, int mask,
                  const btCollisionObject* self) {
        struct Walk final : btBroadphaseRayCallback {
            Walk(const btVector3& from, const btVector3& to, int mask,
                 const btCollisionObject* self)
                : from(from), to(to), mask(mask), self(self) {
                const btVector3 delta = to - from;
                for (int axis = 0; axis < 3; ++axis) {
                    m_rayDirectionInverse[axis] =
                        delta[axis] != 0 ? 1 / delta[axis] : BT_LARGE_FLOAT;
                    m_signs[axis] = m_rayDirectionInverse[axis] < 0;
                }
                m_lambda_max = 1;
            }
            bool process(const btBroadphaseProxy* proxy) override {
                const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                if (object == self || (proxy->m_collisionFilterGroup & mask) == 0) return true;
                const btTransform& pose = object->getWorldTransform();
                const btCollisionShape* shape = object->getCollisionShape();
                if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) {
                    NotMe<btCollisionWorld::ClosestRayResultCallback> single(self, from, to);
                    single.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
                    btCollisionWorld::rayTestSingle(
                        btTransform(btQuaternion::getIdentity(), from),
                        btTransform(btQuaternion::getIdentity(), to),
                        const_cast<btCollisionObject*>(object), shape, pose, single);
                    if (single.hasHit()) fraction = std::min(fraction, single.m_closestHitFraction);
                    return true;
                }
                const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
                const btVector3 localFrom = pose.invXform(from);
                if (btOutcode(localFrom, half) == 0) return true;  // starts inside
                btScalar entry = fraction;
                btVector3 normal;
                if (btRayAabb(localFrom, pose.invXform(to), -half, half, entry, normal))
                    fraction = std::min(fraction, entry);
                return true;
            }
            btVector3 from, to;
            int mask;
            const btCollisionObject* self;
            btScalar fraction = 2;
        } walk(from, to, mask, self);
        broadphase.rayTest(from, to, walk);
        return walk.fraction <= 1 ? walk.fraction * (to - from).length() : -1;
    }
    float Sweep(const btCollisionObject& self, const btVector3& from, const btVector3& to) const {
        NotMe<btCollisionWorld::ClosestConvexResultCallback> callback(&self, from, to);
        callback.m_collisionFilterGroup = kQueryGroup;
        world.convexSweepTest(capsule.get(), btTransform(btQuaternion::getIdentity(), from),
                              btTransform(btQuaternion::getIdentity(), to), callback);
        return callback.m_closestHitFraction;
    }

    // What CharacterController::Move does, written against Bullet alone: sweep, stop short
    // by the skin, slide along the surface (or the crease of two), up to four times.
    btVector3 Slide(const btCollisionObject& self, btVector3 at, btVector3 remaining) const {
        constexpr float skin = 0.08f;
        btVector3 lastNormal(0, 0, 0);
        for (int i = 0; i < 4; ++i) {
            float length = remaining.length();
            if (length < 1e-6f) break;
            btVector3 direction = remaining / length;
            struct Slider : NotMe<btCollisionWorld::ClosestConvexResultCallback> {
                Slider(const btCollisionObject* me, const btVector3& a, const btVector3& b,
                       const btVector3& d)
                    : NotMe(me, a, b), direction(d) {}
                btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                                         bool world) override {
                    if (result.m_hitNormalLocal.dot(direction) > -1e-3f)
                        return m_closestHitFraction;
                    return NotMe::addSingleResult(result, world);
                }
                btVector3 direction;
            } callback(&self, at, at + remaining, direction);
            callback.m_collisionFilterGroup = kQueryGroup;
            world.convexSweepTest(capsule.get(), btTransform(btQuaternion::getIdentity(), at),
                                  btTransform(btQuaternion::getIdentity(), at + remaining),
                                  callback);
            if (!callback.hasHit()) return at + remaining;
            btVector3 normal = callback.m_hitNormalWorld.normalized();
            float approach = std::max(-direction.dot(normal), 0.1f);
            float advance =
                std::max(0.0f, callback.m_closestHitFraction * length - skin / approach);
            at += direction * advance;
            remaining -= direction * advance;
            remaining -= normal * remaining.dot(normal);
            if (!lastNormal.isZero() && remaining.dot(lastNormal) < 0) {
                btVector3 crease = lastNormal.cross(normal).normalized();
                remaining = crease * remaining.dot(crease);
            }
            lastNormal = normal;
        }
        return at;
    }
    // One walking step of a character, as Move/raw times it.
    btVector3 Walk(btCollisionObject& self, Vector3 direction, float length) {
        btVector3 at = self.getWorldTransform().getOrigin();
        btVector3 to = Slide(self, at, ToBt(Heading(FromBt(at), direction) * length));
        self.getWorldTransform().setOrigin(to);
        world.updateSingleAabb(&self);
        return to;
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::unique_ptr<btBoxShape> floorShape;
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::unique_ptr<btCapsuleShape> capsule;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btCollisionObject>> characters;
};

const int kSightMask = (1 << Layers::Hunter) | 1;

RaycastHit OurRay(Vector3 origin, Vector3 direction, float length, int mask) {
    RaycastHit hit;
    if (!Physics::Raycast(origin, direction, hit, length, mask)) hit.distance = -1;
    return hit;
}

// Compares ray results side by side: the same hit (or none), or ours on a wall's edge that
// the raw test sees rounded (so it hits later or not at all). Bullet's GJK ray test stops
// within a millimetre of the surface, which along a grazing ray can be centimetres.
struct RayCheck {
    explicit RayCheck(const OurLevel& level) : level(level), walls(MakeWalls()) {}
    void Compare(const char* what, int index, Vector3 direction, const RaycastHit& ours,
                 float raw) {
        bool same = (ours.distance < 0) == (raw < 0) &&
                    (raw < 0 ||
                     std::abs(ours.distance - raw) * std::abs(glm::dot(ours.normal, direction)) <=
                         kSurfaceTolerance);
        if (same) return;
        auto wall = std::find(level.walls.begin(), level.walls.end(), ours.GetGameObject());
        if (ours.distance >= 0 && (raw < 0 || raw > ours.distance) && wall != level.walls.end() &&
            OnRoundedEdge(walls[size_t(wall - level.walls.begin())], ours.point)) {
            ++roundedEdges;
            return;
        }
        if (error.empty()) {
            error = fmt::format("{} {}: ours {:.4f} m, raw {:.4f} m (negative: no hit)", what,
                                index, ours.distance, raw);
        }
    }
    const OurLevel& level;
    std::vector<Wall> walls;
    std::string error;  // the first disagreement
    int roundedEdges = 0;
};

std::string ComparePositions(const char* what, int index, Vector3 ours, Vector3 raw) {
    if (Math::Distance(ours, raw) <= kPositionTolerance) return {};
    return fmt::format("{} {}: ours at ({:.4f}, {:.4f}), raw at ({:.4f}, {:.4f})", what, index,
                       ours.x, ours.z, raw.x, raw.z);
}

// What a side-by-side run found: the first disagreement (empty if none) and how many rays
// the raw side saw a rounded edge on.
struct Verdict {
    std::string error;
    int roundedEdges = 0;
};

Verdict Judge(const RayCheck& rays, std::string error) {
    return {error.empty() ? rays.error : error, rays.roundedEdges};
}

// Every benchmark ray, both sides, both ray lengths. The slab rays are as exact as ours, so
// they must agree to a tenth of a millimetre on every ray, on either tree.
template <RawRay kind, RawTrees trees>
Verdict RaysAgree() {
    OurLevel ours;
    RawLevel raw(trees);
    RayCheck check(ours);
    const std::vector<Ray> rays = MakeRays();
    for (int i = 0; i < kRays; ++i) {
        const Ray& ray = rays[size_t(i)];
        float rawHit = raw.Ray(ToBt(ray.origin), ToBt(ray.origin + ray.direction * 60.0f),
                               kSightMask, nullptr, kind);
        RaycastHit limited = OurRay(ray.origin, ray.direction, 60, kSightMask);
        RaycastHit unlimited = OurRay(ray.origin, ray.direction, Physics::Infinity, kSightMask);
        if (kind == RawRay::Slab) {
            for (const RaycastHit& hit : {limited, unlimited}) {
                if ((hit.distance < 0) != (rawHit < 0) || std::abs(hit.distance - rawHit) > 1e-4f)
                    return {fmt::format("ray {}: ours {:.5f} m, raw {:.5f} m (negative: no hit)",
                                        i, hit.distance, rawHit)};
            }
            continue;
        }
        check.Compare("ray", i, ray.direction, limited, rawHit);
        check.Compare("unlimited ray", i, ray.direction, unlimited, rawHit);
    }
    return Judge(check, {});
}

// A long walk of one character, step by step; every step stays on the floor.
Verdict WalksAgree() {
    OurLevel ours;
    RawLevel raw;
    const std::vector<Ray> rays = MakeRays();
    CharacterController& character = *ours.characters[0];
    btCollisionObject& self = *raw.characters[0];
    for (int i = 0; i < 20 * kRays; ++i) {
        const Ray& ray = rays[size_t(i) % rays.size()];
        character.Move(Heading(OurLevel::Centre(character), ray.direction) * 0.1f);
        Vector3 at = OurLevel::Centre(character);
        std::string error =
            ComparePositions("move", i, at, FromBt(raw.Walk(self, ray.direction, 0.1f)));
        if (!error.empty()) return {error};
        if (std::abs(at.x) > 19 || std::abs(at.z) > 19)
            return {fmt::format("move {} left the floor", i)};
    }
    return {};
}

// What one frame does on each side; the frame's hit count. `seen`, when given, gets every
// ray's result.
int OurFrame(OurLevel& level, const std::vector<Ray>& rays, size_t& i,
             std::vector<RaycastHit>* seen = nullptr) {
    int hits = 0;
    for (CharacterController* character : level.characters) {
        const Ray& ray = rays[i++ % rays.size()];
        Vector3 eye = character->GetTransform().Position() + Vector3(0, 1.6f, 0);
        RaycastHit near = OurRay(eye, ray.direction, 1.5f, Physics::DefaultRaycastLayers);
        RaycastHit far = OurRay(eye, -ray.direction, Physics::Infinity, kSightMask);
        hits += (near.distance >= 0) + (far.distance >= 0);
        if (seen) seen->insert(seen->end(), {near, far});
        character->Move(Heading(OurLevel::Centre(*character), ray.direction) * 0.08f);
    }
    level.world->RunStage(Engine::FrameStage::Simulate);
    return hits;
}

int RawFrame(RawLevel& level, const std::vector<Ray>& rays, size_t& i,
             std::vector<float>* seen = nullptr) {
    int hits = 0;
    for (auto& character : level.characters) {
        const Ray& ray = rays[i++ % rays.size()];
        btVector3 eye = character->getWorldTransform().getOrigin() + btVector3(0, 0.7f, 0);
        btVector3 direction = ToBt(ray.direction);
        float near =
            level.Ray(eye, eye + direction * 1.5f, btBroadphaseProxy::AllFilter, character.get());
        float far = level.Ray(eye, eye - direction * 60, kSightMask, character.get());
        hits += (near >= 0) + (far >= 0);
        if (seen) seen->insert(seen->end(), {near, far});
        level.Walk(*character, ray.direction, 0.08f);
    }
    level.world.stepSimulation(0.02f, 0);
    return hits;
}

Verdict FramesAgree() {
    OurLevel ours;
    RawLevel raw;
    RayCheck check(ours);
    const std::vector<Ray> rays = MakeRays();
    size_t ourNext = 0, rawNext = 0;
    std::vector<RaycastHit> ourRays;
    std::vector<float> rawRays;
    for (int frame = 0; frame < 2000; ++frame) {
        ourRays.clear();
        rawRays.clear();
        OurFrame(ours, rays, ourNext, &ourRays);
        RawFrame(raw, rays, rawNext, &rawRays);
        for (size_t r = 0; r < ourRays.size(); ++r) {
            const Ray& ray = rays[(ourNext - ourRays.size() / 2 + r / 2) % rays.size()];
            check.Compare("frame", frame, r % 2 ? -ray.direction : ray.direction, ourRays[r],
                          rawRays[r]);
        }
        for (int c = 0; c < kCharacters; ++c) {
            std::string error = ComparePositions(
                "frame", frame, OurLevel::Centre(*ours.characters[size_t(c)]),
                FromBt(raw.characters[size_t(c)]->getWorldTransform().getOrigin()));
            if (!error.empty()) return Judge(check, error);
        }
    }
    return Judge(check, {});
}

// Runs a check once per process; a benchmark whose pair disagrees is skipped with the reason.
bool Agree(benchmark::State& state, Verdict (*check)()) {
    static std::vector<std::pair<Verdict (*)(), Verdict>> done;
    auto found = std::find_if(done.begin(), done.end(),
                              [&](const auto& entry) { return entry.first == check; });
    if (found == done.end()) {
        done.emplace_back(check, check());
        found = done.end() - 1;
    }
    const Verdict& verdict = found->second;
    if (verdict.roundedEdges > 0) state.counters["raw_rounded_edge_hits"] = verdict.roundedEdges;
    if (verdict.error.empty()) return true;
    state.SkipWithError(("ours and raw disagree: " + verdict.error).c_str());
    return false;
}

void OurRaycast(benchmark::State& state, float length) {
    if (!Agree(state, RaysAgree<RawRay::Slab, RawTrees::SameHistory>)) return;
    OurLevel level;
    const std::vector<Ray> rays = MakeRays();
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        const Ray& ray = rays[i++ % rays.size()];
        RaycastHit hit;
        hits += Physics::Raycast(ray.origin, ray.direction, hit, length, kSightMask);
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK_CAPTURE(OurRaycast, unlimited, Physics::Infinity)->Name("Raycast/ours/unlimited");
BENCHMARK_CAPTURE(OurRaycast, 60m, 60.0f)->Name("Raycast/ours/60m");

void RawRaycast(benchmark::State& state, RawRay kind, RawTrees trees) {
    if (kind == RawRay::Slab && trees == RawTrees::Fresh &&
        !Agree(state, RaysAgree<RawRay::Slab, RawTrees::Fresh>)) {
        return;
    }
    if (kind == RawRay::Slab && trees == RawTrees::SameHistory &&
        !Agree(state, RaysAgree<RawRay::Slab, RawTrees::SameHistory>)) {
        return;
    }
    if (kind == RawRay::Gjk && !Agree(state, RaysAgree<RawRay::Gjk, RawTrees::SameHistory>))
        return;
    RawLevel level(trees);
    const std::vector<Ray> rays = MakeRays();
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        const Ray& ray = rays[i++ % rays.size()];
        btVector3 from = ToBt(ray.origin);
        hits += level.Ray(from, from + ToBt(ray.direction) * 60, kSightMask, nullptr, kind) >= 0;
    }
    benchmark::DoNotOptimize(hits);
}
// The fair pair: the careful raw ray on the tree the same history leaves, and on a fresh one.
BENCHMARK_CAPTURE(RawRaycast, slab, RawRay::Slab, RawTrees::SameHistory)
    ->Name("Raycast/raw/60m");
BENCHMARK_CAPTURE(RawRaycast, slab_fresh, RawRay::Slab, RawTrees::Fresh)
    ->Name("Raycast/raw-fresh-tree/60m");
// For scale only: Bullet's exact ray test, and its default one, whose answers are not checked
// (some are wrong).
BENCHMARK_CAPTURE(RawRaycast, gjk, RawRay::Gjk, RawTrees::SameHistory)
    ->Name("Raycast/raw-gjk/60m");
BENCHMARK_CAPTURE(RawRaycast, default, RawRay::Default, RawTrees::SameHistory)
    ->Name("Raycast/raw-default/60m");

// One short step (0.1 m), in directions that often run into walls.
void OurMove(benchmark::State& state) {
    if (!Agree(state, WalksAgree)) return;
    OurLevel level;
    const std::vector<Ray> rays = MakeRays();
    CharacterController& character = *level.characters[0];
    size_t i = 0;
    for (auto _ : state) {
        const Ray& ray = rays[i++ % rays.size()];
        benchmark::DoNotOptimize(
            character.Move(Heading(OurLevel::Centre(character), ray.direction) * 0.1f));
    }
}
BENCHMARK(OurMove)->Name("Move/ours");

// A single sweep per step, no sliding: what one Move costs at least.
void RawSweep(benchmark::State& state) {
    RawLevel level;
    const std::vector<Ray> rays = MakeRays();
    const btCollisionObject& self = *level.characters[0];
    btVector3 at = self.getWorldTransform().getOrigin();
    size_t i = 0;
    for (auto _ : state) {
        const Ray& ray = rays[i++ % rays.size()];
        btVector3 to = at + ToBt(Heading(FromBt(at), ray.direction)) * 0.1f;
        float fraction = level.Sweep(self, at, to);
        at.setInterpolate3(at, to, fraction);
        benchmark::DoNotOptimize(fraction);
    }
}
BENCHMARK(RawSweep)->Name("Sweep/raw");

void RawMove(benchmark::State& state) {
    if (!Agree(state, WalksAgree)) return;
    RawLevel level;
    const std::vector<Ray> rays = MakeRays();
    btCollisionObject& self = *level.characters[0];
    size_t i = 0;
    for (auto _ : state) {
        const Ray& ray = rays[i++ % rays.size()];
        benchmark::DoNotOptimize(level.Walk(self, ray.direction, 0.1f));
    }
}
BENCHMARK(RawMove)->Name("Move/raw");

// Per frame: every character casts an eye ray (1.5 m) and a sight ray (unlimited), moves,
// then the world steps once. The raw frame does the same with the raw slide above.
void OurFrames(benchmark::State& state) {
    if (!Agree(state, FramesAgree)) return;
    OurLevel level;
    const std::vector<Ray> rays = MakeRays();
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) hits += OurFrame(level, rays, i);
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(OurFrames)->Name("Frame10/ours");

void RawFrames(benchmark::State& state) {
    if (!Agree(state, FramesAgree)) return;
    RawLevel level;
    const std::vector<Ray> rays = MakeRays();
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) hits += RawFrame(level, rays, i);
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(RawFrames)->Name("Frame10/raw");

}  // namespace
