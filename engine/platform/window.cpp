#include "engine/platform/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <utility>

#include "engine/platform/offscreen_gl_context.h"

namespace Engine {

namespace {

SDL_Window* AsWindow(void* window) {
    return static_cast<SDL_Window*>(window);
}

// libwayland finds a compositor through WAYLAND_SOCKET, an absolute WAYLAND_DISPLAY or a
// socket under an absolute XDG_RUNTIME_DIR. Without any of them its probe can only fail, and
// it says so on stderr as an "error:" line.
bool WaylandReachable() {
    const auto absolute = [](const char* name) {
        const char* value = SDL_getenv(name);
        return value && value[0] == '/';
    };
    return SDL_getenv("WAYLAND_SOCKET") || absolute("WAYLAND_DISPLAY") ||
           absolute("XDG_RUNTIME_DIR");
}

}  // namespace

WindowSize FitWindowToDisplay(WindowSize wish, WindowSize usable) {
    if (usable.width <= 0 || usable.height <= 0) return wish;  // nothing known to fit in
    if (wish.width <= usable.width && wish.height <= usable.height) return wish;
    const bool portraitDisplay = usable.height > usable.width;
    const bool portraitWish = wish.height > wish.width;
    if (wish.width != wish.height && portraitDisplay != portraitWish) {
        std::swap(wish.width, wish.height);
    }
    const double scale = std::min({1.0, double(usable.width) / double(wish.width),
                                   double(usable.height) / double(wish.height)});
    return {std::max(1, int(double(wish.width) * scale)),
            std::max(1, int(double(wish.height) * scale))};
}

std::unique_ptr<Window> Window::Create(const WindowDef& def, std::string& error) {
    // The game controller subsystem comes with the window: both need the video thread's
    // event loop, and a pad plugged in before the window opened is announced on it.
    // Outside a Wayland session SDL is not sent looking for one; SDL_VIDEODRIVER still wins.
    if (!SDL_getenv("SDL_VIDEODRIVER") && !WaylandReachable()) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    // Without a display SDL falls back on its offscreen driver: a window nobody sees. It
    // counts only when asked for by name (tests, CI).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool invisible =
        driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (invisible && !(asked && SDL_strcasecmp(asked, driver) == 0)) {
        error = "no display";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | (def.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {};
    const WindowSize size =
        FitWindowToDisplay({def.width, def.height}, {usable.w, usable.h});
    SDL_Window* window = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, size.width, size.height, flags);
    if (!window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
        return nullptr;
    }
    // Fails under some virtual displays; the frame loop caps the rate itself.
    SDL_GL_SetSwapInterval(1);
    // Text input starts on with the video subsystem; it follows the widgets from here on.
    SDL_StopTextInput();
    std::unique_ptr<Window> made(new Window());
    made->_window = window;
    made->_context = context;
    glViewport(0, 0, made->Width(), made->Height());
    return made;
}

Window::~Window() {
    SDL_GL_MakeCurrent(AsWindow(_window), nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    SDL_DestroyWindow(AsWindow(_window));
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

int Window::Width() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(AsWindow(_window), &width, &height);
    return width > 0 ? width : 1;
}

int Window::Height() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(AsWindow(_window), &width, &height);
    return height > 0 ? height : 1;
}

void Window::ToggleFullscreen() {
    SDL_Window* window = AsWindow(_window);
    // Fullscreen is a borderless window over the whole display: asking SDL for its desktop
    // fullscreen only asks the window manager, and without one the window keeps its size
    // while SDL reports the display's, so the frame is drawn cropped.
    if (!_fullscreen) {
        SDL_Rect display{};
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &display) != 0)
            return;
        SDL_GetWindowPosition(window, &_windowedX, &_windowedY);
        SDL_GetWindowSize(window, &_windowed.width, &_windowed.height);
        SDL_SetWindowBordered(window, SDL_FALSE);
        SDL_SetWindowPosition(window, display.x, display.y);
        SDL_SetWindowSize(window, display.w, display.h);
        _fullscreen = true;
    } else {
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowSize(window, _windowed.width, _windowed.height);
        SDL_SetWindowPosition(window, _windowedX, _windowedY);
        _fullscreen = false;
    }
}

void Window::MakeCurrent() {
    SDL_GL_MakeCurrent(AsWindow(_window), static_cast<SDL_GLContext>(_context));
}

void Window::Present() {
    SDL_GL_SwapWindow(AsWindow(_window));
}

RgbaImage Window::ReadPixels() const {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    return ReadFramebufferPixels(Width(), Height());
}

}  // namespace Engine
