#pragma once
// What draws a frame of the current runtime into the bound framebuffer (the window's, or an
// offscreen context's), over the whole of it: the 3D view, then the interface over it.

#include "engine/math/color.h"

namespace Engine {

class FrameDrawer {
public:
    virtual ~FrameDrawer() = default;
    // `width` x `height` pixels, the framebuffer's size; needs the GL context current.
    virtual void Draw(int width, int height) = 0;
};

// Clears the frame to one colour: the frame before anything is drawn on it.
class ClearDrawer final : public FrameDrawer {
public:
    explicit ClearDrawer(Color colour) : _colour(colour) {}
    void Draw(int width, int height) override;

private:
    Color _colour;
};

}  // namespace Engine
