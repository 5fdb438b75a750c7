// Our physics layer against the raw Bullet calls it wraps, on the same level: a 40 × 40 m
// floor (a box) with 60 box walls.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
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
        walls.push_back({{place(random), 1.5f, place(random)}, turn(random), {length(random), 3, 0.3f}});
    }
    return walls;
}

std::vector<Ray> MakeRays() {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> place(-19, 19), angle(0, 6.2831853f);
    std::vector<Ray> rays;
    for (int i = 0; i < kRays; ++i) {
        float a = angle(random);
        rays.push_back({{place(random), 1, place(random)}, {std::sin(a), 0, std::cos(a)}});
    }
    return rays;
}

std::vector<Vector3> CharacterStarts() {
    std::vector<Vector3> starts;
    for (int i = 0; i < kCharacters; ++i) starts.push_back({-15.0f + 3.3f * float(i), 0.01f, -12});
    return starts;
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
        }
        for (Vector3 start : CharacterStarts()) {
            GameObject& object = GameObject::Create("character");
            object.SetLayer(Layers::Survivor);
            object.GetTransform().SetPosition(start);
            characters.push_back(&object.AddComponent<CharacterController>(
                CharacterControllerDef{.radius = kRadius, .height = kHeight, .center = {0, kHeight / 2, 0}}));
        }
        world = &runtime.GetService<PhysicsWorld>();
        for (int i = 0; i < 10; ++i) world->RunStage(Engine::FrameStage::Simulate);  // a level that has run a while
    }
    Runtime runtime;
    PhysicsWorld* world = nullptr;
    std::vector<CharacterController*> characters;
};

// The same level as bare Bullet objects in a bare Bullet world, filtered as a careful user
// of Bullet would: the group is the layer bit, and the mask lets only queries (kQueryGroup)
// see them, so static and character objects never pair in the broadphase.
constexpr int kQueryGroup = 1 << 30;

struct RawLevel {
    RawLevel() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        floorShape = std::make_unique<btBoxShape>(btVector3(20, 0.5f, 20));
        Add(floorShape.get(), btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)), 1);
        for (const Wall& wall : MakeWalls()) {
            shapes.push_back(std::make_unique<btBoxShape>(
                btVector3(wall.size.x / 2, wall.size.y / 2, wall.size.z / 2)));
            Quaternion q = Math::Euler(0, wall.yaw, 0);
            Add(shapes.back().get(),
                btTransform(btQuaternion(q.x, q.y, q.z, q.w),
                            btVector3(wall.position.x, wall.position.y, wall.position.z)),
                1);
        }
        capsule = std::make_unique<btCapsuleShape>(kRadius, kHeight - 2 * kRadius);
        for (Vector3 start : CharacterStarts()) {
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(capsule.get());
            object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
            object->setActivationState(DISABLE_DEACTIVATION);
            object->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(start.x, start.y + kHeight / 2, start.z)));
            world.addCollisionObject(object.get(), 1 << Layers::Survivor, kQueryGroup);
            characters.push_back(std::move(object));
        }
        for (int i = 0; i < 10; ++i) world.stepSimulation(0.02f, 0);
        broadphase.optimize();  // as the layer does once resting objects have settled
    }
    ~RawLevel() {
        for (auto& object : statics) world.removeCollisionObject(object.get());
        for (auto& object : characters) world.removeCollisionObject(object.get());
    }
    void Add(btCollisionShape* shape, const btTransform& pose, int group) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape);
        object->setWorldTransform(pose);
        world.addCollisionObject(object.get(), group, kQueryGroup);
        statics.push_back(std::move(object));
    }
    // A masked closest hit, as a game would write it against Bullet.
    bool Ray(const btVector3& from, const btVector3& to, int mask) const {
        btCollisionWorld::ClosestRayResultCallback callback(from, to);
        callback.m_collisionFilterGroup = kQueryGroup;
        callback.m_collisionFilterMask = mask;
        world.rayTest(from, to, callback);
        return callback.hasHit();
    }
    float Sweep(const btCollisionObject& self, const btVector3& from, const btVector3& to) const {
        struct NotMe : btCollisionWorld::ClosestConvexResultCallback {
            NotMe(const btCollisionObject* me, const btVector3& a, const btVector3& b)
                : ClosestConvexResultCallback(a, b), me(me) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                return proxy->m_clientObject != me && ClosestConvexResultCallback::needsCollision(proxy);
            }
            const btCollisionObject* me;
        } callback(&self, from, to);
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
            struct Slider : btCollisionWorld::ClosestConvexResultCallback {
                Slider(const btCollisionObject* me, const btVector3& a, const btVector3& b, const btVector3& d)
                    : ClosestConvexResultCallback(a, b), me(me), direction(d) {}
                bool needsCollision(btBroadphaseProxy* proxy) const override {
                    return proxy->m_clientObject != me && ClosestConvexResultCallback::needsCollision(proxy);
                }
                btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool world) override {
                    if (result.m_hitNormalLocal.dot(direction) > -1e-3f) return m_closestHitFraction;
                    return ClosestConvexResultCallback::addSingleResult(result, world);
                }
                const btCollisionObject* me;
                btVector3 direction;
            } callback(&self, at, at + remaining, direction);
            callback.m_collisionFilterGroup = kQueryGroup;
            world.convexSweepTest(capsule.get(), btTransform(btQuaternion::getIdentity(), at),
                                  btTransform(btQuaternion::getIdentity(), at + remaining), callback);
            if (!callback.hasHit()) return at + remaining;
            btVector3 normal = callback.m_hitNormalWorld.normalized();
            float approach = std::max(-direction.dot(normal), 0.1f);
            float advance = std::max(0.0f, callback.m_closestHitFraction * length - skin / approach);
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

void OurRaycast(benchmark::State& state, float length) {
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

void RawRaycast(benchmark::State& state) {
    RawLevel level;
    const std::vector<Ray> rays = MakeRays();
    const float length = 60;
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        const Ray& ray = rays[i++ % rays.size()];
        btVector3 from(ray.origin.x, ray.origin.y, ray.origin.z);
        btVector3 to = from + btVector3(ray.direction.x, ray.direction.y, ray.direction.z) * length;
        hits += level.Ray(from, to, kSightMask);
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(RawRaycast)->Name("Raycast/raw/60m");

// One short step (0.1 m), in directions that often run into walls.
void OurMove(benchmark::State& state) {
    OurLevel level;
    const std::vector<Ray> rays = MakeRays();
    CharacterController& character = *level.characters[0];
    size_t i = 0;
    for (auto _ : state) {
        const Ray& ray = rays[i++ % rays.size()];
        benchmark::DoNotOptimize(character.Move(ray.direction * 0.1f));
    }
}
BENCHMARK(OurMove)->Name("Move/ours");

void RawSweep(benchmark::State& state) {
    RawLevel level;
    const std::vector<Ray> rays = MakeRays();
    const btCollisionObject& self = *level.characters[0];
    btVector3 at = self.getWorldTransform().getOrigin();
    size_t i = 0;
    for (auto _ : state) {
        const Ray& ray = rays[i++ % rays.size()];
        btVector3 to = at + btVector3(ray.direction.x, 0, ray.direction.z) * 0.1f;
        float fraction = level.Sweep(self, at, to);
        at.setInterpolate3(at, to, fraction);
        benchmark::DoNotOptimize(fraction);
    }
}
BENCHMARK(RawSweep)->Name("Sweep/raw");

void RawMove(benchmark::State& state) {
    RawLevel level;
    const std::vector<Ray> rays = MakeRays();
    btCollisionObject& self = *level.characters[0];
    size_t i = 0;
    for (auto _ : state) {
        const Ray& ray = rays[i++ % rays.size()];
        btVector3 at = self.getWorldTransform().getOrigin();
        btVector3 to = level.Slide(self, at, btVector3(ray.direction.x, 0, ray.direction.z) * 0.1f);
        self.getWorldTransform().setOrigin(to);
        level.world.updateSingleAabb(&self);
        benchmark::DoNotOptimize(to);
    }
}
BENCHMARK(RawMove)->Name("Move/raw");

// Per frame: every character casts an eye ray (1.5 m) and a sight ray (unlimited), moves,
// then the world steps once. The raw frame does the same with the raw slide above.
void OurFrame(benchmark::State& state) {
    OurLevel level;
    const std::vector<Ray> rays = MakeRays();
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        for (CharacterController* character : level.characters) {
            const Ray& ray = rays[i++ % rays.size()];
            Vector3 eye = character->GetTransform().Position() + Vector3(0, 1.6f, 0);
            hits += Physics::Raycast(eye, ray.direction, 1.5f);
            hits += Physics::Raycast(eye, -ray.direction, Physics::Infinity, kSightMask);
            character->Move(ray.direction * 0.08f);
        }
        level.world->RunStage(Engine::FrameStage::Simulate);
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(OurFrame)->Name("Frame10/ours");

void RawFrame(benchmark::State& state) {
    RawLevel level;
    const std::vector<Ray> rays = MakeRays();
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        for (auto& character : level.characters) {
            const Ray& ray = rays[i++ % rays.size()];
            btVector3 at = character->getWorldTransform().getOrigin();
            btVector3 eye = at + btVector3(0, 0.7f, 0);
            btVector3 dir(ray.direction.x, ray.direction.y, ray.direction.z);
            hits += level.Ray(eye, eye + dir * 1.5f, btBroadphaseProxy::AllFilter);
            hits += level.Ray(eye, eye - dir * 60, kSightMask);
            character->getWorldTransform().setOrigin(level.Slide(*character, at, dir * 0.08f));
            level.world.updateSingleAabb(character.get());
        }
        level.world.stepSimulation(0.02f, 0);
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(RawFrame)->Name("Frame10/raw");

}  // namespace
