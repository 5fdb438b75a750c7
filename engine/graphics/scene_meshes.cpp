/*
 * Builds the triangles of boxes, planes, spheres and capsules on the CPU and uploads them into GL
 * vertex arrays. BoxData, PlaneData and RoundData each fill a MeshData, and Upload turns it into a
 * MeshBuffers whose GL names SceneMeshes deletes in its destructor, so the context must still be
 * current then. PrimitiveFor picks the mesh for a renderer from its kind and bounds.
 */
#include "engine/graphics/scene_meshes.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace Engine::Detail {
namespace {

// Uploaded as raw bytes, so the attribute layout in Upload must follow any change to these fields.
struct Vertex {
    Vector3 position;
    Vector3 normal;
};

struct MeshData {
    std::vector<Vertex> vertices;
    // 16-bit indices allow at most 65536 vertices in a mesh; the largest here, the sphere, has 11
    // rings of 15, so 165.
    std::vector<uint16_t> indices;

    // u and v are half edges, and the corners run counter-clockwise seen from the side cross(u, v)
    // points to. Swapping u and v therefore flips the face together with its normal.
    void Quad(Vector3 centre, Vector3 u, Vector3 v) {
        const Vector3 normal = Math::Normalize(glm::cross(u, v));
        const auto first = uint16_t(vertices.size());
        for (Vector3 corner : {centre - u - v, centre + u - v, centre + u + v, centre - u + v})
            vertices.push_back({corner, normal});
        for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(uint16_t(first + i));
    }
};

MeshData BoxData() {
    MeshData mesh;
    const Vector3 x(0.5f, 0, 0), y(0, 0.5f, 0), z(0, 0, 0.5f);
    // Each pair is ordered so that its cross product points outward: y cross z is +x, z cross y is
    // -x.
    mesh.Quad(x, y, z);
    mesh.Quad(-x, z, y);
    mesh.Quad(y, z, x);
    mesh.Quad(-y, x, z);
    mesh.Quad(z, x, y);
    mesh.Quad(-z, y, x);
    return mesh;
}

// Both faces of a quad through the origin spanned by u and v.
MeshData PlaneData(Vector3 u, Vector3 v) {
    MeshData mesh;
    mesh.Quad(Vector3(0), u * 0.5f, v * 0.5f);
    mesh.Quad(Vector3(0), v * 0.5f, u * 0.5f);
    return mesh;
}

// A sphere of radius 0.5 split at its equator, the halves `stretch` apart along Y and joined
// by a cylinder; stretch 0 is a sphere. The result is rescaled to fill the unit box.
MeshData RoundData(float stretch, int slices, int stacks) {
    MeshData mesh;
    const float height = 1.0f + stretch;
    for (int stack = 0; stack <= stacks; ++stack) {
        // Duplicate the equator ring so the cylinder gets straight sides.
        const bool upper = stack <= stacks / 2;
        const float phi = float(M_PI) * float(stack) / float(stacks);
        const float ringY = 0.5f * std::cos(phi);
        // With the capsule's 8 stacks, ring 4 is written twice, at y = +0.25 and -0.25 after the
        // division by a height of 2. `stacks` must be even, or no ring falls on the equator.
        for (int side = 0; side < (stretch > 0 && stack == stacks / 2 ? 2 : 1); ++side) {
            const float offset = (upper && side == 0 ? 0.5f : -0.5f) * stretch;
            for (int slice = 0; slice <= slices; ++slice) {
                const float theta = 2 * float(M_PI) * float(slice) / float(slices);
                const Vector3 normal(std::sin(theta) * std::sin(phi), std::cos(phi),
                                     std::cos(theta) * std::sin(phi));
                const Vector3 position(normal.x * 0.5f, (ringY + offset) / height, normal.z * 0.5f);
                mesh.vertices.push_back({position, normal});
            }
        }
    }
    // Counted from the vertices because the doubled equator adds a ring: the capsule has 130 / 13
    // = 10.
    const int rings = int(mesh.vertices.size()) / (slices + 1);
    for (int ring = 0; ring + 1 < rings; ++ring) {
        for (int slice = 0; slice < slices; ++slice) {
            const auto a = uint16_t(ring * (slices + 1) + slice);
            const auto b = uint16_t(a + slices + 1);
            // b lies one ring below a, which makes both triangles counter-clockwise from outside.
            // At the poles one of the two has no area.
            for (uint16_t index : {a, b, uint16_t(a + 1), uint16_t(a + 1), b, uint16_t(b + 1)})
                mesh.indices.push_back(index);
        }
    }
    return mesh;
}

MeshBuffers Upload(const MeshData& data) {
    MeshBuffers mesh;
    glGenVertexArrays(1, &mesh.vertexArray);
    glGenBuffers(1, &mesh.vertexBuffer);
    glGenBuffers(1, &mesh.indexBuffer);
    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(Vertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be bound here and the index buffer must
    // stay bound until it is released.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glBindVertexArray(0);
    mesh.indexCount = int(data.indices.size());
    return mesh;
}

}  // namespace

SceneMeshes::SceneMeshes() {
    _meshes[size_t(PrimitiveMesh::Box)] = Upload(BoxData());
    _meshes[size_t(PrimitiveMesh::PlaneX)] = Upload(PlaneData({0, 1, 0}, {0, 0, 1}));
    _meshes[size_t(PrimitiveMesh::PlaneY)] = Upload(PlaneData({0, 0, 1}, {1, 0, 0}));
    _meshes[size_t(PrimitiveMesh::PlaneZ)] = Upload(PlaneData({1, 0, 0}, {0, 1, 0}));
    _meshes[size_t(PrimitiveMesh::Capsule)] = Upload(RoundData(1.0f, 12, 8));
    _meshes[size_t(PrimitiveMesh::Sphere)] = Upload(RoundData(0.0f, 14, 10));
}

SceneMeshes::~SceneMeshes() {
    for (MeshBuffers& mesh : _meshes) {
        glDeleteVertexArrays(1, &mesh.vertexArray);
        glDeleteBuffers(1, &mesh.vertexBuffer);
        glDeleteBuffers(1, &mesh.indexBuffer);
    }
}

PrimitiveMesh PrimitiveFor(MeshKind kind, Vector3 size) {
    switch (kind) {
        case MeshKind::Box:
            return PrimitiveMesh::Box;
        case MeshKind::Capsule:
            return PrimitiveMesh::Capsule;
        case MeshKind::Sphere:
            return PrimitiveMesh::Sphere;
        case MeshKind::Plane:
            break;
    }
    // On a tie x wins over y and y over z: a size of (2, 0, 2) gives PlaneY, a cube gives PlaneX.
    if (size.x <= size.y && size.x <= size.z) return PrimitiveMesh::PlaneX;
    if (size.y <= size.z) return PrimitiveMesh::PlaneY;
    return PrimitiveMesh::PlaneZ;
}

}  // namespace Engine::Detail
