/*
 * Holds a renderer's mesh kind, local box and material slots, and lists it while enabled. Each
 * slot pairs a material with a flag telling whether it is this renderer's own copy; setting a slot
 * clears the flag, and MaterialAt sets it when it copies.
 */
#include "engine/render/renderer.h"

#include "engine/core/transform.h"
#include "engine/render/enabled_list_internal.h"

namespace Engine {

Renderer::Renderer(RendererDef def) : _mesh(def.mesh), _localBounds(def.localBounds) {
    _slots.reserve(def.materials.size());
    for (auto& material : def.materials) _slots.push_back({std::move(material), false});
}

using RendererList = Detail::EnabledList<Renderer>;

std::span<Renderer* const> Renderer::EnabledRenderers() {
    return RendererList::Items();
}

void Renderer::OnEnable() {
    RendererList::Add(*this);
}
void Renderer::OnDisable() {
    RendererList::Remove(*this);
}

Engine::Bounds Renderer::Bounds() const {
    const Matrix4 toWorld = GetTransform().LocalToWorldMatrix();
    const Vector3 lo = _localBounds.Min();
    const Vector3 hi = _localBounds.Max();
    Vector3 min(0), max(0);
    // A rotation can make any local corner the outermost one, so all eight are transformed. Bits
    // 0, 1 and 2 pick the high x, y and z: corner 5 is (hi.x, lo.y, hi.z).
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 local{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y,
                            corner & 4 ? hi.z : lo.z};
        const Vector3 world = Vector3(toWorld * Vector4(local, 1));
        // Corner 0 seeds both ends; starting from the zeros would stretch the box to the world
        // origin.
        min = corner == 0 ? world : glm::min(min, world);
        max = corner == 0 ? world : glm::max(max, world);
    }
    return Engine::Bounds::FromMinMax(min, max);
}

std::shared_ptr<Engine::Material> Renderer::SharedMaterialAt(int index) const {
    if (index < 0 || index >= int(_slots.size())) return nullptr;
    return _slots[size_t(index)].material;
}

void Renderer::SetSharedMaterialAt(int index, std::shared_ptr<Engine::Material> material) {
    if (index < 0) return;
    // Slots in between stay null: setting index 3 on a one-slot list leaves 1 and 2 empty.
    if (index >= int(_slots.size())) _slots.resize(size_t(index) + 1);
    _slots[size_t(index)] = {std::move(material), false};
}

std::shared_ptr<Engine::Material> Renderer::MaterialAt(int index) {
    if (index < 0 || index >= int(_slots.size())) return nullptr;
    Slot& slot = _slots[size_t(index)];
    if (!slot.material || slot.ownInstance) return slot.material;
    auto copy = std::make_shared<Engine::Material>(*slot.material);
    copy->name += " (Instance)";
    // The copy takes the slot over, so SharedMaterialAt returns it too from here on.
    slot = {std::move(copy), true};
    return slot.material;
}

}  // namespace Engine
