#pragma once
// Size of the screen (the window, or the phone's display) in pixels. Screen coordinates have
// their origin at the bottom-left corner, +X right, +Y up; the platform layer converts its
// own (top-left) coordinates before queueing pointer events.
//
// Headless runs start with a 1080 x 1920 portrait screen; the platform or a test sets the
// real size with SetSize.

#include "engine/core/service.h"
#include "engine/math/math.h"

namespace Engine {

class Runtime;

class Screen final : public Service {
public:
    static constexpr int DefaultWidth = 1080;
    static constexpr int DefaultHeight = 1920;

    explicit Screen(Runtime&) {}

    // The current runtime's screen.
    static int Width();
    static int Height();
    static Vector2 Size() { return {float(Width()), float(Height())}; }
    // Both sides at least 1 pixel.
    static void SetSize(int width, int height);

    int width = DefaultWidth;
    int height = DefaultHeight;
};

}  // namespace Engine
