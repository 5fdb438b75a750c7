#pragma once
// The pictures of the interface's sprites, painted in code at start-up and kept in memory
// until the interface renderer packs them into its atlas. A sprite's texture name
// (SpriteInfo::texture) finds its picture here; a texture with no picture draws as the
// missing checker.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/service.h"
#include "engine/graphics/icon_painter.h"
#include "engine/platform/rgba_image.h"

namespace Engine {

class Runtime;

using IconPainter = std::function<void(IconCanvas&)>;

class IconLibrary final : public Service {
public:
    explicit IconLibrary(Runtime&) {}
    static IconLibrary& Get();  // of the current runtime

    // Paints `painter` on a `width` x `height` canvas now; a name given again is repainted.
    void Paint(std::string name, int width, int height, const IconPainter& painter);
    // Null for a name never painted.
    const RgbaImage* Find(std::string_view name) const;
    const std::unordered_map<std::string, RgbaImage>& Icons() const { return _icons; }
    // Grows with every change, so a renderer knows when to re-pack.
    int Version() const { return _version; }

private:
    std::unordered_map<std::string, RgbaImage> _icons;
    int _version = 0;
};

}  // namespace Engine
