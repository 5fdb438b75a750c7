/*
 * Translates between layer names and numbers by position in one fixed table, and builds masks from
 * names.
 */
#include "engine/physics/layers.h"

#include <array>

#include "engine/core/log.h"

namespace Engine {
namespace {
// Order matters: a name's position is its layer number, so "Default" is 0 and "Survivor" 7.
constexpr std::array<std::string_view, Layers::Count> kNames = {
    "Default", "TransparentFX", "Ignore Raycast", "Trigger", "Water", "UI", "Hunter", "Survivor",
};
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // An empty name would otherwise match any unnamed slot of the table.
    if (name.empty()) return -1;
    for (int i = 0; i < Count; ++i) {
        if (kNames[size_t(i)] == name) return i;
    }
    return -1;
}

std::string_view Layers::LayerToName(int layer) {
    return layer >= 0 && layer < Count ? kNames[size_t(layer)] : std::string_view();
}

int Layers::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Warning("physics: no layer is named '{}'", name);
            // Unknown names add no bit; with none known the mask is 0.
            continue;
        }
        mask |= MaskOf(layer);
    }
    return mask;
}

}  // namespace Engine
