#pragma once
// Surface look of a renderer: a name, a colour with alpha, a main texture name and the light
// the surface gives off by itself (eyes, screens). A plain value; renderers share materials through std::shared_ptr (see Renderer).

#include <string>

#include "engine/math/color.h"

namespace Engine {

struct Material {
    std::string name;
    Color color = Color::White();
    std::string mainTexture{};  // texture asset name; empty: untextured
    // Added to the lit colour, unaffected by lights and fog; alpha unused. Black: none.
    Color emission = Color::Black();

    friend bool operator==(const Material&, const Material&) = default;
};

}  // namespace Engine
