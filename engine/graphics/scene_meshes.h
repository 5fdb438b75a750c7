#pragma once
// Graphics-internal: the primitive meshes made in code, each filling the unit box centred on
// the origin (a renderer's local bounds scale and place it). Vertices carry a position and a
// normal; triangles wind counter-clockwise seen from outside. Needs a current GL context.

#include <array>

#include "engine/math/math.h"
#include "engine/render/renderer.h"

namespace Engine::Detail {

// A plane is a thin two-sided quad across the thinnest axis of its bounds.
enum class PrimitiveMesh { Box, PlaneX, PlaneY, PlaneZ, Capsule, Sphere, Count };

struct MeshBuffers {
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    int indexCount = 0;
};

class SceneMeshes {
public:
    SceneMeshes();
    ~SceneMeshes();
    SceneMeshes(const SceneMeshes&) = delete;
    SceneMeshes& operator=(const SceneMeshes&) = delete;

    const MeshBuffers& Get(PrimitiveMesh mesh) const { return _meshes[size_t(mesh)]; }

private:
    std::array<MeshBuffers, size_t(PrimitiveMesh::Count)> _meshes{};
};

// The primitive that draws `kind` for a box of `size`.
PrimitiveMesh PrimitiveFor(MeshKind kind, Vector3 size);

}  // namespace Engine::Detail
