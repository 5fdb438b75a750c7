#pragma once
// An OpenGL 3.3 core context that draws into a framebuffer object of its own, without a
// window or a display: tests, screenshots and benchmarks. It comes from EGL's surfaceless
// platform (Mesa), which has no default framebuffer, so everything is drawn into
// Framebuffer(). GL functions are loaded through libepoxy, which works under EGL.

#include <memory>
#include <string>

#include "engine/platform/rgba_image.h"

namespace Engine {

class OffscreenGlContext {
public:
    // Null with the reason in `error` when the machine cannot make such a context.
    static std::unique_ptr<OffscreenGlContext> Create(int width, int height, std::string& error);
    ~OffscreenGlContext();
    OffscreenGlContext(const OffscreenGlContext&) = delete;
    OffscreenGlContext& operator=(const OffscreenGlContext&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Re-makes the colour and depth buffers; both sides at least 1 pixel.
    void Resize(int width, int height);
    void MakeCurrent();
    // The framebuffer to draw into (already bound after Create, MakeCurrent and Resize).
    unsigned Framebuffer() const { return _framebuffer; }
    // Finishes drawing and reads the framebuffer back, top row first.
    RgbaImage ReadPixels() const;

private:
    OffscreenGlContext() = default;
    void MakeBuffers();
    void FreeBuffers();

    void* _display = nullptr;  // EGLDisplay
    void* _context = nullptr;  // EGLContext
    unsigned _framebuffer = 0, _colour = 0, _depth = 0;
    int _width = 0, _height = 0;
};

// Reads the bound framebuffer's pixels in the rectangle (0, 0, width, height), top row
// first (OpenGL reads bottom row first). Finishes drawing before reading.
RgbaImage ReadFramebufferPixels(int width, int height);

}  // namespace Engine
