#pragma once
// A small walled floor for the navigation tests: a 20 x 20 m floor (top at y = 0) cut by a
// wall along z = 0 from x = -10 to x = 6, so the way from south to north goes round its end
// at x = 6. A separate 4 x 4 m island lies at x = 30.

#include "engine/navigation/nav_mesh_build.h"

namespace NavTest {

inline constexpr float WallEndX = 6.0f;
inline constexpr float WallHalfThickness = 0.2f;

inline Engine::NavMeshSource WalledFloor() {
    using Engine::Bounds;
    Engine::NavMeshSource source;
    source.walkableBoxes.push_back(Bounds{{0, -0.5f, 0}, {20, 1, 20}});
    source.walkableBoxes.push_back(Bounds{{30, -0.5f, 0}, {4, 1, 4}});
    source.obstacleBoxes.push_back(
        Bounds::FromMinMax({-10, 0, -WallHalfThickness}, {WallEndX, 3, WallHalfThickness}));
    return source;
}

}  // namespace NavTest
