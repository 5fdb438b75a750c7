// Line of sight on the shipped levels: raycasts through a built level give the exact
// ray-box answer, worked out here from the colliders' own transforms and sizes. Rays start
// on floor cells at any height below the roof and run in every direction, so they meet
// walls, floor and roof near and far, head-on and glancing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <vector>

#include "content/levels/level_builder.h"
#include "content/levels/level_loader.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace Shadehold::Content {
namespace {

using Engine::BoxCollider;
using Engine::Vector3;

constexpr int kRaysPerLevel = 40;
constexpr float kTolerance = 2e-3f;  // metres, float rounding over up to ~90 m

struct Entry {
    const Engine::Collider* collider;
    float distance;
};

// Where the ray enters the collider's box (slab test in the box's frame); none when it
// misses or starts inside.
std::optional<float> EnterBox(const BoxCollider& box, Vector3 origin, Vector3 direction) {
    const Engine::Transform& transform = box.GetTransform();
    const Vector3 scale = transform.LossyScale();
    const Engine::Quaternion inverse = glm::inverse(transform.Rotation());
    const Vector3 centre = transform.Position() + transform.Rotation() * (scale * box.Center());
    const Vector3 o = inverse * (origin - centre), d = inverse * direction;
    const Vector3 half = glm::abs(scale * box.Size()) * 0.5f;
    float near = -INFINITY, far = INFINITY;
    for (int axis = 0; axis < 3; ++axis) {
        if (d[axis] == 0) {
            if (std::abs(o[axis]) > half[axis]) return std::nullopt;
            continue;
        }
        float t0 = (-half[axis] - o[axis]) / d[axis], t1 = (half[axis] - o[axis]) / d[axis];
        near = std::max(near, std::min(t0, t1));
        far = std::min(far, std::max(t0, t1));
    }
    if (near > far || near <= 0) return std::nullopt;
    return near;
}

// Every solid box of the level the ray enters, nearest first.
std::vector<Entry> ExactEntries(const std::vector<BoxCollider*>& boxes, Vector3 origin,
                                Vector3 direction) {
    std::vector<Entry> entries;
    for (const BoxCollider* box : boxes) {
        if (auto distance = EnterBox(*box, origin, direction)) entries.push_back({box, *distance});
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.distance < b.distance; });
    return entries;
}

TEST(LevelRaycast, RaysThroughShippedLevelsMeetTheExactBoxes) {
    const LevelDirectory levels = LoadLevelDirectory(ShippedLevelsFolder());
    ASSERT_FALSE(levels.plans.empty());
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(0, 1);
    int rays = 0, hits = 0;
    for (const LevelPlan& plan : levels.plans) {
        SCOPED_TRACE(plan.id);
        Engine::Runtime runtime;
        const BuiltLevel level = BuildLevel(plan);
        runtime.Step();
        std::vector<BoxCollider*> boxes;
        for (BoxCollider* box : level.root->GetComponentsInChildren<BoxCollider>()) {
            if (!box->IsTrigger() && box->IsInWorld()) boxes.push_back(box);
        }
        ASSERT_FALSE(boxes.empty());
        std::vector<GridCell> floor;
        for (int row = 0; row < plan.rows; ++row) {
            for (int column = 0; column < plan.columns; ++column) {
                if (plan.At(column, row) == CellKind::Floor) floor.push_back({column, row});
            }
        }
        for (int i = 0; i < kRaysPerLevel; ++i, ++rays) {
            const GridCell cell = floor[size_t(unit(random) * float(floor.size())) % floor.size()];
            const Vector3 origin =
                plan.CellCenter(cell) + Vector3((unit(random) - 0.5f) * plan.cellSize * 0.9f,
                                                (0.05f + 0.9f * unit(random)) * plan.wallHeight,
                                                (unit(random) - 0.5f) * plan.cellSize * 0.9f);
            // Mostly near the horizontal, as eyes look; some steep enough for floor and roof.
            const float yaw = 6.2831853f * unit(random);
            const float pitch = (unit(random) - 0.5f) * (i % 4 == 0 ? 3.0f : 0.6f);
            const Vector3 direction(std::cos(pitch) * std::sin(yaw), std::sin(pitch),
                                    std::cos(pitch) * std::cos(yaw));
            SCOPED_TRACE(testing::Message()
                         << "ray " << i << " from (" << origin.x << ", " << origin.y << ", "
                         << origin.z << ") along (" << direction.x << ", " << direction.y << ", "
                         << direction.z << ")");
            const std::vector<Entry> exact = ExactEntries(boxes, origin, direction);

            Engine::RaycastHit hit;
            const bool found = Engine::Physics::Raycast(origin, direction, hit);
            ASSERT_EQ(found, !exact.empty());
            if (!found) continue;
            ++hits;
            EXPECT_NEAR(hit.distance, exact.front().distance, kTolerance);
            // Two boxes entered at one distance (a shared edge) may come in either order.
            if (exact.size() == 1 || exact[1].distance > exact[0].distance + kTolerance) {
                EXPECT_EQ(hit.collider, exact.front().collider);
            }

            const std::vector<Engine::RaycastHit> all =
                Engine::Physics::RaycastAll(origin, direction);
            ASSERT_EQ(all.size(), exact.size());
            for (size_t k = 0; k < all.size(); ++k) {
                EXPECT_NEAR(all[k].distance, exact[k].distance, kTolerance) << "hit " << k;
            }
        }
    }
    EXPECT_GE(rays, 300);
    EXPECT_GE(hits, rays * 9 / 10) << "walls, floor and roof enclose the levels";
}

}  // namespace
}  // namespace Shadehold::Content
