#pragma once
// The icon library's pictures packed into one RGBA picture (premultiplied, for the batcher),
// with a white block for plain colour rectangles and a checker for sprites that have no
// picture. Regions are normalised, v = 0 at the top row.

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/graphics/icon_library.h"
#include "engine/math/math.h"
#include "engine/platform/rgba_image.h"

namespace Engine {

struct AtlasRegion {
    Vector2 uvMin{0};  // top-left
    Vector2 uvMax{0};  // bottom-right
};

class UiIconAtlas {
public:
    // Packs every picture (IconLibrary::Icons()); pictures that do not fit the largest atlas
    // are left out (and draw as the checker).
    explicit UiIconAtlas(const std::unordered_map<std::string, RgbaImage>& icons);

    const RgbaImage& Image() const { return _image; }
    const AtlasRegion& White() const { return _white; }
    const AtlasRegion& Checker() const { return _checker; }
    // Null for a name with no picture.
    const AtlasRegion* Find(std::string_view name) const;

private:
    RgbaImage _image;
    AtlasRegion _white, _checker;
    std::unordered_map<std::string, AtlasRegion> _regions;
};

}  // namespace Engine
