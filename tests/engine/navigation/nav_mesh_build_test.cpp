/*
 * Builds navigation meshes from small hand-made sources and checks both the build result and what
 * the mesh answers afterwards. Rejected input has to give a message that names the fault and must
 * leave an existing mesh in place, while accepted input has to give polygons that position queries
 * can find. Each test takes the NavMesh service from a Runtime of its own, so no mesh carries over
 * between tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/runtime.h"
#include "engine/navigation/nav_mesh.h"
#include "test_level.h"

using namespace Engine;

namespace {

struct BadInput {
    const char* name;
    NavMeshSource source;
    NavMeshBuildSettings settings;
    const char* expected;  // part of the error message
};

// The index order decides which side a triangle faces. For 0, 1, 2 the edges from the first vertex
// are (0, 0, 10) and (10, 0, 10), whose cross product (0, 100, 0) points up; swapping the last two
// indices turns it down.
NavMeshSource Quad(bool facingUp) {
    NavMeshSource source;
    source.vertices = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
    source.indices =
        facingUp ? std::vector<int>{0, 1, 2, 0, 2, 3} : std::vector<int>{0, 2, 1, 0, 3, 2};
    return source;
}

TEST(NavMeshBuild, BadInputFailsWithWhatIsWrong) {
    NavMeshSource badIndex = Quad(true);
    // Four vertices allow indices 0 to 3. The bad one sits in the second triangle, so the message
    // has to give its place in the list as well as its value.
    badIndex.indices[4] = 9;
    NavMeshSource ragged = Quad(true);
    ragged.indices.pop_back();
    NavMeshSource negativeBox = NavTest::WalledFloor();
    negativeBox.obstacleBoxes[0].size.x = -1;
    NavMeshSource huge;
    huge.walkableBoxes.push_back(Bounds{{0, -0.5f, 0}, {1000, 1, 1000}});
    NavMeshSource wallsOnly;
    wallsOnly.obstacleBoxes.push_back(Bounds{{0, 1, 0}, {4, 2, 4}});
    const BadInput cases[] = {
        {"empty", {}, {}, "no geometry"},
        {"index out of range", badIndex, {}, "index [4] = 9"},
        {"ragged indices", ragged, {}, "multiple of 3"},
        {"negative box", negativeBox, {}, "obstacle box [0]"},
        {"zero cell size", Quad(true), {.cellSize = 0}, "cell size"},
        {"slope over 90", Quad(true), {.agentMaxSlope = 120}, "max slope"},
        {"too large for one tile", huge, {}, "raise the cell size"},
        {"nothing walkable", wallsOnly, {}, "no walkable surface"},
        {"facing down", Quad(false), {}, "no walkable surface"},
    };
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh runtime for each case, so HasMesh below can only be true if this very build left
        // a mesh behind.
        Runtime runtime;
        NavMesh& mesh = runtime.GetService<NavMesh>();
        const NavMeshBuildResult result = mesh.Build(c.source, c.settings);
        EXPECT_FALSE(result.Succeeded());
        EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
        EXPECT_FALSE(mesh.HasMesh());
    }
}

TEST(NavMeshBuild, TrianglesAndBoxesBuildWithEitherPartitionAndDetail) {
    const NavMeshBuildSettings variants[] = {
        {.partition = NavMeshPartition::Watershed},
        {.partition = NavMeshPartition::Monotone},
        {.detailSampleDistance = 6},  // with height samples
    };
    for (const NavMeshBuildSettings& settings : variants) {
        Runtime runtime;
        NavMesh& mesh = runtime.GetService<NavMesh>();
        // The second source is built over the first in the same service, so replacing a mesh is
        // covered too.
        for (const NavMeshSource& source : {Quad(true), NavTest::WalledFloor()}) {
            const NavMeshBuildResult result = mesh.Build(source, settings);
            ASSERT_TRUE(result.Succeeded()) << result.error;
            EXPECT_GT(result.polygonCount, 0);
            NavMeshHit hit;
            EXPECT_TRUE(mesh.SamplePosition({1, 0.5f, 1}, hit, 1));
            EXPECT_NEAR(hit.position.y, 0, 0.15f);
        }
    }
}

TEST(NavMeshBuild, FailedBuildKeepsTheCurrentMesh) {
    Runtime runtime;
    NavMesh& mesh = runtime.GetService<NavMesh>();
    ASSERT_TRUE(mesh.Build(NavTest::WalledFloor()));
    const int generation = mesh.Generation();
    EXPECT_FALSE(mesh.Build({}));
    EXPECT_TRUE(mesh.HasMesh());
    EXPECT_EQ(mesh.Generation(), generation);
    NavMeshHit hit;
    EXPECT_TRUE(mesh.SamplePosition({-5, 0, -5}, hit, 0.5f));
}

}  // namespace

namespace {

TEST(NavMeshBuild, ThickObstacleIsSolidThrough) {
    Runtime runtime;
    NavMesh& mesh = runtime.GetService<NavMesh>();
    NavMeshSource source;
    source.walkableBoxes.push_back(Bounds{{0, -0.5f, 0}, {20, 1, 20}});
    // The pillar fills x and z from -2.5 to 2.5 and y from 0 to 3. The 2.5 m queries from its axis
    // reach no further than its sides, while the last query starts 1 m outside them.
    source.obstacleBoxes.push_back(Bounds{{0, 1.5f, 0}, {5, 3, 5}});
    ASSERT_TRUE(mesh.Build(source));
    NavMeshHit hit;
    // Neither the floor under the pillar nor its top can be stood on.
    EXPECT_FALSE(mesh.SamplePosition({0, 0, 0}, hit, 2.5f));
    EXPECT_FALSE(mesh.SamplePosition({0, 3, 0}, hit, 2.5f));
    EXPECT_TRUE(mesh.SamplePosition({3.5f, 0, 0}, hit, 0.5f));
}

}  // namespace
