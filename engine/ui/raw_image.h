#pragma once
// A texture drawn over its rectangle (a picture that is not a registered sprite, such as a
// loading-bar frame), optionally a part of it through UvRect.

#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace Engine::UI {

class RawImage : public Graphic {
public:
    const std::string& Texture() const { return _texture; }
    void SetTexture(std::string name) { _texture = std::move(name); }
    // Normalised part of the texture shown (default: all of it).
    UI::Rect UvRect() const { return _uvRect; }
    void SetUvRect(UI::Rect uv) { _uvRect = uv; }

private:
    std::string _texture;
    UI::Rect _uvRect{.min = {0, 0}, .size = {1, 1}};
};

}  // namespace Engine::UI
