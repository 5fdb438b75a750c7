#include "game/level_flow/nav_mesh_helper.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/navigation/nav_mesh.h"

namespace Shadehold::Tools {
namespace {

using Engine::Vector3;

// A 10 × 10 m floor from the origin, top at y = 0.
class NavMeshHelperTest : public testing::Test {
protected:
    void SetUp() override {
        Engine::NavMeshSource source;
        source.walkableBoxes.push_back(Engine::Bounds::FromMinMax({0, -0.2f, 0}, {10, 0, 10}));
        ASSERT_TRUE(Mesh().Build(source).Succeeded());
    }
    Engine::NavMesh& Mesh() { return runtime.GetService<Engine::NavMesh>(); }
    bool OnMesh(Vector3 point) {
        Engine::NavMeshHit hit;
        return Mesh().SamplePosition(point, hit, 0.01f);
    }
    Engine::Runtime runtime;
};

TEST_F(NavMeshHelperTest, NoAttemptsGiveFalseAndTheZeroVector) {
    Vector3 result{4, 5, 6};
    EXPECT_FALSE(NavMeshHelper::RandomPoint({5, 0, 5}, 2, result, 1, 0));
    EXPECT_EQ(result, Vector3(0));
}

TEST_F(NavMeshHelperTest, FindsAMeshPointNearTheCentre) {
    for (int i = 0; i < 20; ++i) {
        Vector3 result(0);
        ASSERT_TRUE(NavMeshHelper::RandomPoint({5, 0, 5}, 2, result, 1, 10));
        EXPECT_TRUE(OnMesh(result));
        EXPECT_LE(Engine::Math::Distance(result, {5, 0, 5}), 2 + 1 + 0.01f);
    }
}

TEST_F(NavMeshHelperTest, CentresOffTheMesh) {
    // Far above: no candidate comes within the search radius.
    Vector3 result{1, 1, 1};
    EXPECT_FALSE(NavMeshHelper::RandomPoint({5, 50, 5}, 2, result, 1, 10));
    EXPECT_EQ(result, Vector3(0));

    // Just beyond the floor's edge: candidates that reach back to the floor succeed, and the
    // point returned lies on the mesh.
    int found = 0;
    for (int i = 0; i < 50; ++i) {
        if (!NavMeshHelper::RandomPoint({-1.5f, 0, 5}, 2, result, 1, 10)) {
            EXPECT_EQ(result, Vector3(0));
            continue;
        }
        ++found;
        EXPECT_TRUE(OnMesh(result));
        EXPECT_GE(result.x, 0);
    }
    EXPECT_GT(found, 0);
}

TEST(NavMeshHelper, WithoutAMeshNothingIsFound) {
    Engine::Runtime runtime;
    Vector3 result{1, 2, 3};
    EXPECT_FALSE(NavMeshHelper::RandomPoint({0, 0, 0}, 2, result, 1, 10));
    EXPECT_EQ(result, Vector3(0));
}

}  // namespace
}  // namespace Shadehold::Tools
