#pragma once
// Surface look of a renderer: a name, a colour with alpha and a main texture name. A plain
// value; renderers share materials through std::shared_ptr (see Renderer).

#include <string>

#include "engine/math/color.h"

namespace Engine {

struct Material {
    std::string name;
    Color color = Color::White();
    std::string mainTexture{};  // texture asset name; empty: untextured

    friend bool operator==(const Material&, const Material&) = default;
};

}  // namespace Engine
