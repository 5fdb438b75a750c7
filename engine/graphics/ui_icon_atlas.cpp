/*
 * Packs the icon pictures into one square picture and records where each landed. The constructor
 * does all the work: it adds two built-in pictures, sorts the list tallest first, looks for a size
 * that Pack can fill, then copies the pixels with premultiplied alpha. Afterwards the atlas
 * doesn't change, and Find is a plain lookup by name.
 */
#include "engine/graphics/ui_icon_atlas.h"

#include <algorithm>
#include <vector>

#include "engine/core/log.h"

namespace Engine {
namespace {

constexpr int Padding = 2;
constexpr int CheckerSide = 16;

// Borrows both the name and the picture, so their owners have to outlive the packing.
struct Entry {
    const std::string* name;
    const RgbaImage* image;
};

// Shelf positions for `entries` (tallest first) in a square of `side`; false when they do
// not all fit.
bool Pack(const std::vector<Entry>& entries, int side, std::vector<Vector2>& at) {
    at.clear();
    int x = 0, y = 0, shelf = 0;
    for (const Entry& e : entries) {
        const int w = e.image->width + Padding, h = e.image->height + Padding;
        if (w > side || h > side) return false;
        if (x + w > side) {
            y += shelf;
            x = shelf = 0;
        }
        if (y + h > side) return false;
        // Half the padding goes on each side, leaving two clear pixels between neighbours so that
        // filtering doesn't mix them.
        at.emplace_back(float(x + Padding / 2), float(y + Padding / 2));
        x += w;
        shelf = std::max(shelf, h);
    }
    return true;
}

}  // namespace

UiIconAtlas::UiIconAtlas(const std::unordered_map<std::string, RgbaImage>& icons) {
    RgbaImage white{.width = 4, .height = 4, .pixels = std::vector<uint8_t>(4 * 4 * 4, 255)};
    RgbaImage checker{.width = CheckerSide,
                      .height = CheckerSide,
                      .pixels = std::vector<uint8_t>(CheckerSide * CheckerSide * 4, 255)};
    for (int y = 0; y < CheckerSide; ++y) {
        for (int x = 0; x < CheckerSide; ++x) {
            // Squares of 4 pixels: (5, 2) gives 1 + 0, odd, so dark. Alpha stays at the 255 it was
            // filled with.
            const bool magenta = ((x / 4) + (y / 4)) % 2 == 0;
            uint8_t* p = &checker.pixels[size_t(y * CheckerSide + x) * 4];
            p[0] = magenta ? 255 : 20;
            p[1] = magenta ? 0 : 20;
            p[2] = magenta ? 255 : 20;
        }
    }
    // Both names begin with a control character to keep them apart from icon names; the copy loop
    // below recognises them by name.
    const std::string whiteName = "\x01white", checkerName = "\x01checker";
    std::vector<Entry> entries{{&whiteName, &white}, {&checkerName, &checker}};
    for (const auto& [name, image] : icons) {
        // Pictures without an area are not packed, so Find returns null for them.
        if (image.width > 0 && image.height > 0) entries.push_back({&name, &image});
    }
    // Tallest first wastes little shelf height. Ties go by name, because the map's iteration order
    // is unspecified and would otherwise decide the layout.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.image->height != b.image->height ? a.image->height > b.image->height
                                                  : *a.name < *b.name;
    });
    std::vector<Vector2> at;
    // Tries 256, 512 and so on up to 4096. When a size fits, the second loop packs the same list
    // again and leaves `at` matching it entry for entry.
    int side = 256;
    while (!Pack(entries, side, at) && side < 4096) side *= 2;
    while (!Pack(entries, side, at)) {
        // Too much for the largest atlas: drop the biggest picture and try again.
        Log::Error("icon atlas full: '{}' left out", *entries.front().name);
        // The front is the tallest entry, and removing it keeps the rest sorted as Pack expects.
        entries.erase(entries.begin());
    }
    _image = RgbaImage{.width = side,
                       .height = side,
                       .pixels = std::vector<uint8_t>(size_t(side) * size_t(side) * 4, 0)};
    for (size_t i = 0; i < entries.size(); ++i) {
        const RgbaImage& image = *entries[i].image;
        const int x0 = int(at[i].x), y0 = int(at[i].y);
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const uint8_t* src = image.PixelAt(x, y);
                uint8_t* dst = &_image.pixels[(size_t(y0 + y) * size_t(side) + size_t(x0 + x)) * 4];
                // Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100.
                for (int c = 0; c < 3; ++c) dst[c] = uint8_t((src[c] * src[3] + 127) / 255);
                dst[3] = src[3];
            }
        }
        // Half a texel in, so filtering stays inside the picture.
        const float s = float(side);
        // A 4-pixel picture placed at 1 in an atlas of 256 spans 1.5/256 to 4.5/256.
        AtlasRegion region{
            .uvMin = (at[i] + Vector2(0.5f)) / s,
            .uvMax =
                (at[i] + Vector2(float(image.width), float(image.height)) - Vector2(0.5f)) / s};
        if (*entries[i].name == whiteName) {
            _white = region;
        } else if (*entries[i].name == checkerName) {
            _checker = region;
        } else {
            _regions.emplace(*entries[i].name, region);
        }
    }
}

const AtlasRegion* UiIconAtlas::Find(std::string_view name) const {
    auto found = _regions.find(std::string(name));
    return found == _regions.end() ? nullptr : &found->second;
}

}  // namespace Engine
