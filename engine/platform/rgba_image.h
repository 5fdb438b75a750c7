#pragma once
// An 8-bit RGBA picture in memory, top row first, and its PNG file. What the offscreen
// context reads back and the screenshot command writes.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Engine {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels{};  // width * height * 4 bytes, row by row from the top

    const uint8_t* PixelAt(int x, int y) const { return &pixels[(size_t(y) * width + x) * 4]; }
};

// Writes `image` as a PNG file; false with the reason in `error` when it cannot.
bool WritePng(const RgbaImage& image, const std::filesystem::path& file, std::string& error);

}  // namespace Engine
