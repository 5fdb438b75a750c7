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
};
}  // namespace Engine
