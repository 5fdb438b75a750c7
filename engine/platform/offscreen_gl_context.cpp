/*
 * Opens an OpenGL 3.3 core context without a window, through EGL's surfaceless platform, and draws
 * into a framebuffer of its own made of renderbuffers. Creation goes from display to API to
 * context to buffers, and a failing step undoes the earlier ones and reports through the error
 * string. Resizing replaces the buffers, and reading back returns the image with its top row
 * first.
 */
#include "engine/platform/offscreen_gl_context.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

namespace Engine {

namespace {

// eglGetError also resets the error it returns, so callers build the message before they make any
// clean-up call.
std::string EglFailure(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", unsigned(eglGetError()));
    return std::string(what) + " failed (EGL error " + code + ")";
}

}  // namespace

std::unique_ptr<OffscreenGlContext> OffscreenGlContext::Create(int width, int height,
                                                               std::string& error) {
    // Querying without a display lists the client extensions, which tells whether the platform
    // exists before a display is opened. The result is null where EGL does not support such a
    // query.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!extensions || !std::strstr(extensions, "EGL_MESA_platform_surfaceless")) {
        error = "EGL has no surfaceless platform on this machine";
        return nullptr;
    }
    EGLDisplay display =
        eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        error = EglFailure("opening the surfaceless EGL display");
        return nullptr;
    }
    // EGL creates OpenGL ES contexts unless told otherwise, so this must come before
    // eglCreateContext.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        error = EglFailure("choosing desktop OpenGL");
        eglTerminate(display);
        return nullptr;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3,
                                        EGL_CONTEXT_MINOR_VERSION, 3,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    // Surfaceless drawing needs no config (EGL_KHR_no_config_context).
    EGLContext context =
        eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        error = EglFailure("creating an OpenGL 3.3 core context");
        eglTerminate(display);
        return nullptr;
    }
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        error = EglFailure("making the context current");
        eglDestroyContext(display, context);
        eglTerminate(display);
        return nullptr;
    }
    std::unique_ptr<OffscreenGlContext> made(new OffscreenGlContext());
    // From here the destructor releases the display and context, so both are handed over before
    // the buffers are made.
    made->_display = display;
    made->_context = context;
    // A renderbuffer of zero width or height would leave the framebuffer incomplete, hence at
    // least one pixel each way.
    made->_width = std::max(1, width);
    made->_height = std::max(1, height);
    made->MakeBuffers();
    return made;
}

OffscreenGlContext::~OffscreenGlContext() {
    // GL deletes act on the current context, so this one must be current before its buffers are
    // freed. It is then released, because EGL puts off destroying a context that is still current.
    MakeCurrent();
    FreeBuffers();
    eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(_display, _context);
    eglTerminate(_display);
}

void OffscreenGlContext::MakeCurrent() {
    eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, _context);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
}

// The old buffers are deleted, so the picture drawn so far is lost and the new contents are
// undefined until something is drawn.
void OffscreenGlContext::Resize(int width, int height) {
    MakeCurrent();
    FreeBuffers();
    _width = std::max(1, width);
    _height = std::max(1, height);
    MakeBuffers();
}

void OffscreenGlContext::MakeBuffers() {
    glGenRenderbuffers(1, &_colour);
    glBindRenderbuffer(GL_RENDERBUFFER, _colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, _width, _height);
    glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, _width, _height);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colour);
    // One packed renderbuffer serves both depth and stencil.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              _depth);
    glViewport(0, 0, _width, _height);
}

void OffscreenGlContext::FreeBuffers() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &_framebuffer);
    glDeleteRenderbuffers(1, &_colour);
    glDeleteRenderbuffers(1, &_depth);
    // GL ignores the name 0 when deleting, so freeing twice does no harm.
    _framebuffer = _colour = _depth = 0;
}

// Binds the framebuffer but does not make the context current, so the caller must have done that;
// the binding stays afterwards.
RgbaImage OffscreenGlContext::ReadPixels() const {
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    return ReadFramebufferPixels(_width, _height);
}

// Reads whichever framebuffer is bound for reading, as tightly packed RGBA bytes, four to a pixel.
RgbaImage ReadFramebufferPixels(int width, int height) {
    glFinish();
    RgbaImage image{.width = width, .height = height};
    image.pixels.resize(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    const size_t row = size_t(width) * 4;
    std::vector<uint8_t> swap(row);
    // GL returns the bottom row first, so rows are swapped in pairs from the outside in. With
    // height 5, rows 0 and 4 and rows 1 and 3 change places, and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* top = &image.pixels[size_t(y) * row];
        uint8_t* bottom = &image.pixels[size_t(height - 1 - y) * row];
        std::memcpy(swap.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, swap.data(), row);
    }
    return image;
}

}  // namespace Engine
