/*
 * Checks paths, reachability, nearest-point sampling and ray casts on a navigation mesh built from
 * a small walled floor. The fixture builds the mesh before each test body, and the tests query it
 * through a reference to the runtime's own service. Expected clearances are the wall's measures
 * plus the agent radius, with tolerances wide enough for a mesh built on a grid.
 */
#include "engine/navigation/nav_mesh.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/runtime.h"
#include "test_level.h"

using namespace Engine;

namespace {

class NavMeshTest : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so no query meets a mesh that was
    // not built.
    void SetUp() override { ASSERT_TRUE(mesh.Build(NavTest::WalledFloor())); }

    Runtime runtime;
    // Has to stay below the runtime, since its initializer asks the runtime for the service.
    NavMesh& mesh = runtime.GetService<NavMesh>();
    const NavMeshBuildSettings settings{};
};

TEST_F(NavMeshTest, PathGoesRoundTheWallEnd) {
    const Vector3 from{-5, 0, -4}, to{-5, 0, 4};
    NavMeshPath path;
    ASSERT_TRUE(mesh.CalculatePath(from, to, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    // Start, end and at least one turn: two corners would be a straight line through the wall.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().x, from.x, 0.05f);
    EXPECT_NEAR(path.corners.back().z, to.z, 0.05f);
    // Every turn lies just past the wall's end, kept off it by about the agent radius.
    for (size_t i = 1; i + 1 < path.corners.size(); ++i) {
        EXPECT_GT(path.corners[i].x, NavTest::WallEndX);
        EXPECT_LT(path.corners[i].x, NavTest::WallEndX + settings.agentRadius + 0.4f);
    }
    // Longer than a string pulled tight round the bare wall, and about as long as one kept
    // off it by the agent radius (contour simplification may cut a corner by a cell or so).
    auto taut = [&](float clearance) {
        // By symmetry the way is two equal slanted legs and a piece of 2 * z past the wall's end.
        // With no clearance that is 2 * hypot(11, 3.8) + 0.4, about 23.7 m.
        const float x = NavTest::WallEndX + clearance, z = NavTest::WallHalfThickness + clearance;
        return 2 * std::hypot(x - from.x, 4 - z) + 2 * z;
    };
    EXPECT_GT(path.Length(), taut(0));
    EXPECT_NEAR(path.Length(), taut(settings.agentRadius), 0.4f);
    EXPECT_TRUE(mesh.IsReachable(from, to));
}

TEST_F(NavMeshTest, IslandIsUnreachableAndGivesAPartialPath) {
    NavMeshPath path;
    // A partial path still returns true; the status tells that the goal was not reached.
    ASSERT_TRUE(mesh.CalculatePath({-5, 0, -4}, {30, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
    EXPECT_LT(path.corners.back().x, 10.0f);
    EXPECT_FALSE(mesh.IsReachable({-5, 0, -4}, {30, 0, 0}));
    // This goal is 28 m beyond the island's edge. The path object is reused, so the corners of the
    // partial path must be gone afterwards.
    EXPECT_FALSE(mesh.CalculatePath({-5, 0, -4}, {60, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Invalid);
    EXPECT_TRUE(path.corners.empty());
}

TEST_F(NavMeshTest, SamplePositionFindsTheNearestPointWithinTheRadius) {
    const float wallEdge = NavTest::WallHalfThickness + settings.agentRadius;
    struct Case {
        const char* name;
        Vector3 source;
        float radius;
        bool found;
        float distance;
    };
    // A distance of 0 in a row without a hit is a filler and is not compared.
    const Case cases[] = {
        {"above the floor", {-3, 0.5f, -3}, 1, true, 0.5f},
        {"too high above", {-3, 1.5f, -3}, 1, false, 0},
        {"inside the wall, wide radius", {-3, 0, 0}, 1, true, wallEdge},
        {"inside the wall, narrow radius", {-3, 0, 0}, 0.3f, false, 0},
        {"off the level", {15, 0, 0}, 1, false, 0},
        // The floor's border cell counts as a ledge, then the radius is kept off it.
        {"beside the level, wide radius",
         {10.5f, 0, 0},
         2,
         true,
         0.5f + settings.cellSize + settings.agentRadius},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshHit hit;
        EXPECT_EQ(mesh.SamplePosition(c.source, hit, c.radius), c.found);
        EXPECT_EQ(hit.hit, c.found);
        if (!c.found) continue;
        EXPECT_NEAR(hit.distance, c.distance, 0.12f);
        EXPECT_NEAR(hit.distance, Math::Distance(hit.position, c.source), 1e-4f);
        EXPECT_EQ(hit.mask, WalkableAreaMask);
    }
    NavMeshHit hit;
    // Open floor lies at this very point, so only the area mask can turn the query down.
    EXPECT_FALSE(mesh.SamplePosition({-3, 0, -3}, hit, 1, /*areaMask=*/2));
}

TEST_F(NavMeshTest, RaycastStopsAtTheWall) {
    NavMeshHit hit;
    EXPECT_TRUE(mesh.Raycast({-3, 0, -4}, {-3, 0, 4}, hit));
    const float wallEdge = NavTest::WallHalfThickness + settings.agentRadius;
    EXPECT_NEAR(hit.position.z, -wallEdge, 0.15f);
    EXPECT_NEAR(hit.distance, 4 - wallEdge, 0.15f);
    // Nothing stands between z = -4 and z = -8, so the ray reports no hit and leaves its end point
    // in the result.
    EXPECT_FALSE(mesh.Raycast({-3, 0, -4}, {-3, 0, -8}, hit));
    EXPECT_NEAR(hit.position.z, -8, 1e-3f);
}

TEST_F(NavMeshTest, ClearedMeshFindsNothing) {
    const int generation = mesh.Generation();
    mesh.Clear();
    EXPECT_FALSE(mesh.HasMesh());
    EXPECT_EQ(mesh.Generation(), generation + 1);
    NavMeshHit hit;
    EXPECT_FALSE(mesh.SamplePosition({-3, 0, -3}, hit, 1));
    NavMeshPath path;
    EXPECT_FALSE(mesh.CalculatePath({-5, 0, -4}, {-5, 0, 4}, path));
}

}  // namespace
