#pragma once
// A text drawn on the screen for a label in the world (names above characters).
#include <string>
#include "engine/math/color.h"
#include "engine/math/math.h"
namespace Engine {
struct ScreenLabel {
    std::string text;
    Vector2 position{0};  // screen pixels, bottom-left origin: the label's centre
    float pixelHeight = 16;
    Color color = Color::White();
    float distance = 0;  // world units from the camera along its view
    // Past this width the ink of a label on one line is not expected: text of a name's length.
    static constexpr float WidthPerHeight = 0.62f;  // a bold glyph's advance over the line
    float EstimatedWidth() const { return WidthPerHeight * pixelHeight * float(text.size()); }
};
}  // namespace Engine
