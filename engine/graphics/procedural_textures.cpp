/*
 * Computes square pictures from formulas, pixel by pixel. A name picks a function from a table,
 * and the fill loop calls it for each pixel and converts the floats to bytes. The patterns draw on
 * a hash of integer coordinates with seeds fixed in the code and keep no state, so a name gives
 * the same picture on each call.
 */
#include "engine/graphics/procedural_textures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace Engine {
namespace {

constexpr int Size = ProceduralTextureSize;

// A repeatable value in 0..1 per lattice point.
float Hash(int x, int y, int seed) {
    // Unsigned arithmetic wraps on overflow by definition, so the mixing is repeatable.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// Smooth noise on a lattice of `cells` per side, wrapping at the picture's edge.
float Noise(int x, int y, int cells, int seed) {
    const float fx = float(x * cells) / Size, fy = float(y * cells) / Size;
    const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    const float tx = fx - float(x0), ty = fy - float(y0);
    // The modulo makes the lattice wrap: with 4 cells, point 4 is point 0 again, so the right edge
    // runs into the left.
    auto at = [&](int ix, int iy) { return Hash(ix % cells, iy % cells, seed); };
    // Eases the blend so its slope is 0 at lattice points and cell borders do not show as creases.
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

struct Rgb {
    float r, g, b;
};

Rgb Grey(float v) {
    return {v, v, v};
}

Rgb Plaster(int x, int y) {
    // The weights add up to 1, so the unstained grey stays within 0.62 to 0.97.
    const float mottle =
        0.55f * Noise(x, y, 4, 1) + 0.3f * Noise(x, y, 16, 2) + 0.15f * Hash(x, y, 3);
    const float stain = Noise(x, y, 2, 4) > 0.7f ? 0.8f : 1.0f;
    return Grey((0.62f + 0.35f * mottle) * stain);
}

Rgb Wallpaper(int x, int y) {
    const int stripe = (x / 8) % 2;
    // A dot in the middle of an 8 x 16 cell: squared distance 4 is in, 5 is out.
    const float dot = (x % 8 - 4) * (x % 8 - 4) + (y % 16 - 8) * (y % 16 - 8) < 5 ? 0.85f : 1.0f;
    const float fade = 0.8f + 0.2f * Noise(x, y, 4, 5);
    const float damp = y > Size * 3 / 4 ? 0.85f + 0.15f * Noise(x, y, 8, 6) : 1.0f;
    const float v = (stripe ? 0.92f : 0.76f) * dot * fade * damp;
    return {v, v * 0.95f, v * 0.85f};
}

Rgb FloorBoards(int x, int y) {
    const int board = y / 16;
    // Shifts successive boards so their end joints do not line up: board 0 has one at x = 0, board
    // 1 at x = 9, as 9 + 23 = 32.
    const int shifted = (x + board * 23) % Size;
    const bool seam = y % 16 == 0 || shifted % 32 == 0;
    // Scaling y by 4 makes the grain change faster across a board than along it; the seed differs
    // per board.
    const float grain = 0.8f + 0.2f * Noise(x, y * 4, 8, 7 + board);
    const float tone = 0.8f + 0.2f * Hash(board, shifted / 32, 8);
    const float v = seam ? 0.35f : grain * tone;
    return {v, v * 0.9f, v * 0.8f};
}

Rgb CeilingTiles(int x, int y) {
    const bool grid = x % 32 == 0 || y % 32 == 0;
    return Grey(grid ? 0.45f : 0.78f + 0.18f * Noise(x, y, 16, 9));
}

Rgb Static(int x, int y) {
    return Grey(0.5f + 0.5f * Hash(x, y, 10));
}

Rgb BrushedSteel(int x, int y) {
    // Hashing y alone gives one value per row, hence streaks along x.
    return Grey(0.72f + 0.14f * Hash(0, y, 11) + 0.08f * Noise(x, y, 4, 12));
}

Rgb Checker(int x, int y) {
    return Grey(((x / 8) + (y / 8)) % 2 ? 0.9f : 0.6f);
}

struct Painting {
    std::string_view name;
    Rgb (*paint)(int x, int y);
};

constexpr std::array Paintings{
    Painting{"plaster_dark", Plaster},     Painting{"wallpaper_old", Wallpaper},
    Painting{"floor_boards", FloorBoards}, Painting{"ceiling", CeilingTiles},
    Painting{"tv_static_off", Static},     Painting{"brushed_steel", BrushedSteel},
};

}  // namespace

bool IsPaintedTexture(std::string_view name) {
    return std::any_of(Paintings.begin(), Paintings.end(),
                       [&](const Painting& painting) { return painting.name == name; });
}

TextureImage MakeProceduralTexture(std::string_view name) {
    // Stays in place for a name not in the table, so the caller still gets a picture.
    Rgb (*paint)(int, int) = Checker;
    for (const Painting& painting : Paintings) {
        if (painting.name == name) paint = painting.paint;
    }
    TextureImage image{.size = Size, .rgba = std::vector<uint8_t>(size_t(Size * Size * 4))};
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            const Rgb colour = paint(x, y);
            uint8_t* pixel = &image.rgba[size_t((y * Size + x) * 4)];
            // Adding 0.5 rounds to nearest; the top value, 255.5, truncates to 255.
            pixel[0] = uint8_t(std::clamp(colour.r, 0.0f, 1.0f) * 255.0f + 0.5f);
            pixel[1] = uint8_t(std::clamp(colour.g, 0.0f, 1.0f) * 255.0f + 0.5f);
            pixel[2] = uint8_t(std::clamp(colour.b, 0.0f, 1.0f) * 255.0f + 0.5f);
            pixel[3] = 255;
        }
    }
    return image;
}

}  // namespace Engine
