#pragma once
// The game's window with its OpenGL 3.3 core context, through SDL. GL functions are loaded
// through libepoxy. Creating it fails cleanly (null and a one-line reason) on a machine
// without a display; no sound card never matters here (the window does not open audio).
//
// Sizes are the window's drawable pixels; the window draws into its default framebuffer.
// The drawable can change under the game (fullscreen, a window manager's resize, a turned
// screen): whatever lays out for it reads Width() and Height() again each frame.

#include <memory>
#include <string>

#include "engine/platform/rgba_image.h"

namespace Engine {

struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

// The size a window wished at `wish` opens at on a display whose usable area is `usable`:
// the wish when it fits; otherwise the wish turned to the display's shape (a portrait screen
// gets a portrait window) and shrunk, keeping its proportions, until it fits.
WindowSize FitWindowToDisplay(WindowSize wish, WindowSize usable);

struct WindowDef {
    std::string title = "Shadehold";
    // Fitted to the display's usable area when it does not fit (FitWindowToDisplay).
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool hidden = false;  // tests draw without showing it
};

class Window {
public:
    // Null with the reason in `error` (one line) when no window can be made: no display, no
    // OpenGL 3.3 core context.
    static std::unique_ptr<Window> Create(const WindowDef& def, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    int Width() const;
    int Height() const;
    bool Fullscreen() const { return _fullscreen; }
    // Fullscreen (the whole display, borderless) on, or back to the window's size and place
    // before it; the same with or without a window manager.
    void ToggleFullscreen();
    void MakeCurrent();
    // Shows what was drawn since the last present.
    void Present();
    // The default framebuffer's back buffer as drawn so far, top row first.
    RgbaImage ReadPixels() const;

private:
    Window() = default;

    void* _window = nullptr;   // SDL_Window
    void* _context = nullptr;  // SDL_GLContext
    bool _fullscreen = false;
    // Where the window stood before fullscreen, to go back to.
    int _windowedX = 0, _windowedY = 0;
    WindowSize _windowed{};
};

}  // namespace Engine
