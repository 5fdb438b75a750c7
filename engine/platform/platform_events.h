#pragma once
// SDL's events turned into the current runtime's input (input.h) and screen size: the mouse
// as the mouse pointer (its other buttons and its motion too), touch fingers as pointers,
// keys, typed text, window resizes, and one gamepad. SDL's coordinates have their origin at
// the top-left; screen coordinates at the bottom-left, so every y is flipped.
//
// It also carries the game's wishes back to SDL each frame (text input on while a widget
// edits text, the mouse captured while the game asks for it) and opens the gamepad whose
// events count: the first one plugged in, then the next when it goes.

#include <cstdint>
#include <map>

union SDL_Event;

namespace Engine {

class Input;
enum class HapticStrength;

// What the window itself should do after the events of a frame.
struct PlatformRequests {
    bool quit = false;              // the window was closed
    bool toggleFullscreen = false;  // F11
    // The window gained or lost the keyboard focus (or was minimised or restored) this poll;
    // `focused` is the state after it.
    bool focusChanged = false;
    bool focused = true;
};

class PlatformEvents {
public:
    // The window's size in pixels at the start (pointers are flipped with its height).
    PlatformEvents(int windowWidth, int windowHeight);
    ~PlatformEvents();
    PlatformEvents(const PlatformEvents&) = delete;
    PlatformEvents& operator=(const PlatformEvents&) = delete;

    // Every pending SDL event, translated.
    PlatformRequests PollAll(Input& input);
    // One event. Resizes also set the current runtime's Screen.
    void Translate(const SDL_Event& event, Input& input, PlatformRequests& requests);
    // The window's drawable size now, which the pointers are flipped with and the current
    // runtime's Screen takes when it changed. Called every frame: a resize event says the
    // window's size, which the drawable need not match (and without a window manager,
    // fullscreen may change it without one).
    void FollowDrawableSize(int width, int height);
    // Text input and the captured mouse as `input` asks for them now.
    void FollowInput(const Input& input);

    // The gamepad whose events count (an SDL joystick instance id), or -1. Set by the
    // device events; tests set it to feed events of a pad that is not there.
    int32_t GamepadInstance() const { return _gamepadInstance; }
    void UseGamepadInstance(int32_t instance) { _gamepadInstance = instance; }
    // Rumbles the open gamepad, if any, for a pulse of `strength`.
    void Rumble(HapticStrength strength);

private:
    void OpenGamepad(int deviceIndex, Input& input);
    void CloseGamepad(Input& input);
    int FingerPointer(int64_t finger, bool pressed);

    int _width;
    int _height;
    void* _gamepad = nullptr;  // SDL_GameController
    int32_t _gamepadInstance = -1;
    std::map<int64_t, int> _fingers;  // SDL finger id -> pointer id, of the fingers down
    int _nextFingerPointer = 0;
    bool _textInput = false;
    bool _mouseCaptured = false;
};

}  // namespace Engine
