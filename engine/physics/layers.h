#pragma once
// The 32 physics layers (a game object's Layer(), 0..31) and their names. The names are fixed
// by the engine; a layer mask has bit (1 << layer) set for each layer it includes.

#include <initializer_list>
#include <string_view>

namespace Engine {

class Layers {
public:
    static constexpr int Count = 32;
    static constexpr int Default = 0;
    static constexpr int TransparentFX = 1;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int Trigger = 3;
    static constexpr int Water = 4;
    static constexpr int UI = 5;
    static constexpr int Hunter = 6;
    static constexpr int Survivor = 7;
    static constexpr int Everything = ~0;

    // Index of a named layer, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // Name of a layer; empty for unnamed or out-of-range layers.
    static std::string_view LayerToName(int layer);
    // Mask of the named layers; unknown names are left out with a warning.
    static int GetMask(std::initializer_list<std::string_view> names);
    static constexpr int MaskOf(int layer) { return layer >= 0 && layer < Count ? 1 << layer : 0; }
};

}  // namespace Engine
