#pragma once
// The surface textures, painted in code by name: square RGBA pictures, top row first, that
// tile seamlessly and tint the material colour (about 0.8 bright on average, so a textured
// surface keeps roughly its colour). A name nobody paints gets a plain checker.

#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine {

struct TextureImage {
    int size = 0;                 // pixels on a side
    std::vector<uint8_t> rgba{};  // size * size * 4
};

// One repeat covers a metre of surface.
inline constexpr int ProceduralTextureSize = 64;

TextureImage MakeProceduralTexture(std::string_view name);
// Whether `name` has its own painting (false: it gets the checker).
bool IsPaintedTexture(std::string_view name);

}  // namespace Engine
