/*
 * Paints a picture at once, files it under its name and steps a counter.
 */
#include "engine/graphics/icon_library.h"

#include "engine/core/runtime.h"

namespace Engine {

IconLibrary& IconLibrary::Get() {
    return Runtime::Current().GetService<IconLibrary>();
}

void IconLibrary::Paint(std::string name, int width, int height, const IconPainter& painter) {
    IconCanvas canvas(width, height);
    painter(canvas);
    _icons[std::move(name)] = canvas.ToImage();
    ++_version;
}

const RgbaImage* IconLibrary::Find(std::string_view name) const {
    // The map's key is std::string, so the view is copied for the lookup.
    auto found = _icons.find(std::string(name));
    return found == _icons.end() ? nullptr : &found->second;
}

}  // namespace Engine
