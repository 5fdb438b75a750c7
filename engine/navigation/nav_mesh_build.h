#pragma once
// What a navigation mesh is built from and how: the walkable geometry of a level (triangles
// and axis-aligned boxes, in world units, +Y up) and the agent it is built for.

#include <string>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/math.h"

namespace Engine {

// How the walkable area is cut into regions before polygons are made.
enum class NavMeshPartition {
    Watershed,  // best polygons, slowest
    Monotone,   // fastest; long thin polygons
};

// Limits are checked by the build; a setting out of range fails it with a message.
struct NavMeshBuildSettings {
    float cellSize = 0.2f;          // voxel width on the ground plane, metres (> 0)
    float cellHeight = 0.1f;        // voxel height, metres (> 0)
    float agentRadius = 0.4f;       // walls are kept this far from the mesh, metres (>= 0)
    float agentHeight = 2.0f;       // clearance needed above the floor, metres (> 0)
    float agentMaxClimb = 0.4f;     // highest step walked up or down, metres (>= 0)
    float agentMaxSlope = 45.0f;    // steepest walkable slope, degrees (0..90)
    float regionMinSize = 8.0f;     // islands smaller than this side length squared (cells) go
    float regionMergeSize = 20.0f;  // regions smaller than this squared (cells) are merged
    float edgeMaxLength = 12.0f;    // longest polygon edge along walls, metres (0 = no limit)
    float edgeMaxError = 1.3f;      // how far contours may stray from the walls, cells
    // Height detail sample spacing, cells; below 0.9 no samples are taken and the polygons'
    // own heights (within a cell height) stand. Flat floors need none; raise it (6 is usual)
    // for uneven triangle terrain, at a cost in build time.
    float detailSampleDistance = 0.0f;
    float detailSampleMaxError = 1.0f;  // height detail tolerance, cell heights
    NavMeshPartition partition = NavMeshPartition::Watershed;
};

// The geometry to build from. Everything is in world space.
struct NavMeshSource {
    // Triangles: three indices into `vertices` each. A triangle (a, b, c) faces up when
    // (b - a) x (c - a) points up; it is walkable where it faces up within the max slope.
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    // Floors and platforms: solid boxes whose top may be walked on.
    std::vector<Bounds> walkableBoxes;
    // Walls and other obstacles: solid boxes that block and are never walked on.
    std::vector<Bounds> obstacleBoxes;

    bool Empty() const { return indices.empty() && walkableBoxes.empty() && obstacleBoxes.empty(); }
};

struct NavMeshBuildResult {
    std::string error;  // empty on success, else what failed
    int polygonCount = 0;
    int vertexCount = 0;
    float buildMilliseconds = 0;

    bool Succeeded() const { return error.empty(); }
    explicit operator bool() const { return Succeeded(); }
};

}  // namespace Engine
