#pragma once
// Renderer data model: what the desktop renderer draws. These components hold the mesh kind,
// local bounds and materials, and answer world-space bounding boxes for the game's
// measurements; the live ones are listed for the renderer to walk each frame.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/bounds.h"
#include "engine/render/material.h"

namespace Engine {

enum class MeshKind { Box, Plane, Capsule, Sphere };

struct RendererDef {
    MeshKind mesh = MeshKind::Box;
    // Box of the mesh in the object's local space (before the transform's scale).
    Engine::Bounds localBounds{.center = {0, 0, 0}, .size = {1, 1, 1}};
    // Material slots in order; slot 0 is the main material. Entries may be null.
    std::vector<std::shared_ptr<Engine::Material>> materials{};
};

class Renderer : public Component {
public:
    explicit Renderer(RendererDef def = {});

    // The live renderers, in the order they became live.
    static std::span<Renderer* const> EnabledRenderers();

    MeshKind Mesh() const { return _mesh; }
    const Engine::Bounds& LocalBounds() const { return _localBounds; }
    void SetLocalBounds(const Engine::Bounds& bounds) { _localBounds = bounds; }
    // The local box carried through the object's world transform, as an axis-aligned box.
    Engine::Bounds Bounds() const;

    // Slot 0. Shared materials are seen by every renderer that holds them.
    std::shared_ptr<Engine::Material> SharedMaterial() const { return SharedMaterialAt(0); }
    void SetSharedMaterial(std::shared_ptr<Engine::Material> material) {
        SetSharedMaterialAt(0, std::move(material));
    }
    // This renderer's own copy of slot 0: made from the shared material on first access
    // (named "<name> (Instance)") and kept until the slot is set again. Null when the slot
    // is empty.
    std::shared_ptr<Engine::Material> Material() { return MaterialAt(0); }

    int MaterialCount() const { return int(_slots.size()); }
    // Out-of-range indices read as null; setting one beyond the end grows the slot list.
    std::shared_ptr<Engine::Material> SharedMaterialAt(int index) const;
    void SetSharedMaterialAt(int index, std::shared_ptr<Engine::Material> material);
    std::shared_ptr<Engine::Material> MaterialAt(int index);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Slot {
        std::shared_ptr<Engine::Material> material;
        bool ownInstance = false;
    };

    MeshKind _mesh;
    Engine::Bounds _localBounds;
    std::vector<Slot> _slots;
};

}  // namespace Engine
