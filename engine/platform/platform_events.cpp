/*
 * Drains SDL's event queue once per call and sorts each event into two outputs: input queued on
 * the Input passed in, and flags collected in a PlatformRequests for the caller to act on. Events
 * are handled in arrival order against shared state, namely the window size used to flip y, the
 * map of fingers that are down, and the one open gamepad, so a resize or a lifted finger affects
 * the events after it. Calls also go the other way: FollowInput passes the Input's wishes to SDL,
 * and Rumble drives the pad that the device events opened.
 */
#include "engine/platform/platform_events.h"

#include <SDL.h>

#include <optional>
#include <utility>

#include "engine/haptics/haptics.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"

namespace Engine {

namespace {

// By position on the keyboard, so W A S D sit where they are whatever the layout.
std::optional<Key> KeyOf(SDL_Scancode code) {
    // The three ranges are mapped by offset, so Key must keep its letters, the digits 1 to 9 and
    // F1 to F12 consecutive and in SDL's order: SDL_SCANCODE_D is A + 3 and becomes Key::A + 3.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
        return Key(int(Key::A) + (code - SDL_SCANCODE_A));
    }
    // SDL places the scancode of 0 after 9, not before 1, so 0 goes through the table below.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
        return Key(int(Key::Digit1) + (code - SDL_SCANCODE_1));
    }
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
        return Key(int(Key::F1) + (code - SDL_SCANCODE_F1));
    }
    // clang-format off
    static constexpr std::pair<SDL_Scancode, Key> Others[] = {
        {SDL_SCANCODE_0, Key::Digit0}, {SDL_SCANCODE_BACKSPACE, Key::Backspace},
        {SDL_SCANCODE_TAB, Key::Tab}, {SDL_SCANCODE_RETURN, Key::Return},
        {SDL_SCANCODE_KP_ENTER, Key::KeypadEnter}, {SDL_SCANCODE_ESCAPE, Key::Escape},
        {SDL_SCANCODE_SPACE, Key::Space}, {SDL_SCANCODE_DELETE, Key::Delete},
        {SDL_SCANCODE_LEFT, Key::Left}, {SDL_SCANCODE_RIGHT, Key::Right},
        {SDL_SCANCODE_UP, Key::Up}, {SDL_SCANCODE_DOWN, Key::Down},
        {SDL_SCANCODE_HOME, Key::Home}, {SDL_SCANCODE_END, Key::End},
        {SDL_SCANCODE_PAGEUP, Key::PageUp}, {SDL_SCANCODE_PAGEDOWN, Key::PageDown},
        {SDL_SCANCODE_LSHIFT, Key::LeftShift}, {SDL_SCANCODE_RSHIFT, Key::RightShift},
        {SDL_SCANCODE_LCTRL, Key::LeftControl}, {SDL_SCANCODE_RCTRL, Key::RightControl},
        {SDL_SCANCODE_LALT, Key::LeftAlt}, {SDL_SCANCODE_RALT, Key::RightAlt},
    };
    // clang-format on
    for (const auto& [sdl, key] : Others) {
        if (sdl == code) return key;
    }
    // Keys without a mapping give nothing, and Translate drops their events.
    return std::nullopt;
}

std::optional<GamepadButton> ButtonOf(Uint8 button) {
    // clang-format off
    static constexpr std::pair<SDL_GameControllerButton, GamepadButton> Buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, GamepadButton::A}, {SDL_CONTROLLER_BUTTON_B, GamepadButton::B},
        {SDL_CONTROLLER_BUTTON_X, GamepadButton::X}, {SDL_CONTROLLER_BUTTON_Y, GamepadButton::Y},
        {SDL_CONTROLLER_BUTTON_BACK, GamepadButton::Back},
        {SDL_CONTROLLER_BUTTON_START, GamepadButton::Start},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, GamepadButton::LeftShoulder},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, GamepadButton::RightShoulder},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, GamepadButton::LeftStick},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, GamepadButton::RightStick},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, GamepadButton::DPadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, GamepadButton::DPadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, GamepadButton::DPadLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, GamepadButton::DPadRight},
    };
    // clang-format on
    for (const auto& [sdl, ours] : Buttons) {
        if (sdl == button) return ours;
    }
    return std::nullopt;
}

// SDL numbers its axes in GamepadAxis's order. The stick's Y axes point down in SDL; ours up.
void QueueAxis(Gamepad& pad, Uint8 axis, Sint16 raw) {
    // The cast below relies on the two numberings agreeing; reordering GamepadAxis so that one of
    // these three moves stops the build instead of swapping sticks and triggers.
    static_assert(SDL_CONTROLLER_AXIS_LEFTX == int(GamepadAxis::LeftX) &&
                  SDL_CONTROLLER_AXIS_RIGHTY == int(GamepadAxis::RightY) &&
                  SDL_CONTROLLER_AXIS_TRIGGERRIGHT == int(GamepadAxis::RightTrigger));
    if (axis >= GamepadAxisCount) return;
    const GamepadAxis ours = GamepadAxis(axis);
    // The 16-bit range is lopsided, so each side has its own divisor: -32768 gives exactly -1 and
    // 32767 exactly 1. A single divisor would overshoot or fall short at one end.
    const float value = raw < 0 ? float(raw) / 32768.0f : float(raw) / 32767.0f;
    const bool flipped = ours == GamepadAxis::LeftY || ours == GamepadAxis::RightY;
    pad.QueueAxis(ours, flipped ? -value : value);
}

}  // namespace

PlatformEvents::PlatformEvents(int windowWidth, int windowHeight)
    : _width(windowWidth > 0 ? windowWidth : 1), _height(windowHeight > 0 ? windowHeight : 1) {}

// Quitting SDL's game controller subsystem closes its controllers, so this object should be
// destroyed before the Window whose destructor quits it.
PlatformEvents::~PlatformEvents() {
    if (_gamepad) SDL_GameControllerClose(static_cast<SDL_GameController*>(_gamepad));
}

PlatformRequests PlatformEvents::PollAll(Input& input) {
    PlatformRequests requests;
    SDL_Event event;
    while (SDL_PollEvent(&event)) Translate(event, input, requests);
    return requests;
}

void PlatformEvents::Translate(const SDL_Event& event, Input& input, PlatformRequests& requests) {
    // Reads _height at the time of each event, so pointers after a resize in the same poll use the
    // new height. With a height of 720, SDL's y of 0 becomes 720 and 700 becomes 20.
    const auto flipped = [&](float x, float y) { return Vector2(x, float(_height) - y); };
    switch (event.type) {
        case SDL_QUIT:
            requests.quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                FollowDrawableSize(event.window.data1, event.window.data2);
            } else if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                requests.quit = true;
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                       event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                // Several focus events in one poll overwrite each other: lost and then gained ends
                // with focusChanged and focused both true.
                requests.focusChanged = true;
                requests.focused = false;
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                       event.window.event == SDL_WINDOWEVENT_RESTORED) {
                requests.focusChanged = true;
                requests.focused = true;
            }
            break;
        case SDL_MOUSEMOTION:
            // SDL also reports touches as mouse events under this id; letting them through would
            // count each touch twice, here and in the button case.
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;  // the finger says it
            input.QueueMove(MousePointerId, flipped(float(event.motion.x), float(event.motion.y)));
            // Motion is a difference, so its y only changes sign and the height plays no part: 5
            // pixels down is -5.
            input.QueueMouseMotion({float(event.motion.xrel), -float(event.motion.yrel)});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            const Vector2 at = flipped(float(event.button.x), float(event.button.y));
            // The left button travels as a press or release of the mouse pointer, with its
            // position, while right and middle are plain buttons without one. Further buttons are
            // ignored.
            if (event.button.button == SDL_BUTTON_LEFT) {
                input.QueuePointer(
                    {MousePointerId, at, down ? PointerPhase::Press : PointerPhase::Release});
            } else if (event.button.button == SDL_BUTTON_RIGHT) {
                input.QueueMouseButton(MouseButton::Right, down);
            } else if (event.button.button == SDL_BUTTON_MIDDLE) {
                input.QueueMouseButton(MouseButton::Middle, down);
            }
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touch positions come as fractions of the window.
            const Vector2 at =
                flipped(event.tfinger.x * float(_width), event.tfinger.y * float(_height));
            const PointerPhase phase = event.type == SDL_FINGERDOWN ? PointerPhase::Press
                                       : event.type == SDL_FINGERUP ? PointerPhase::Release
                                                                    : PointerPhase::Move;
            const int pointer = FingerPointer(event.tfinger.fingerId, phase == PointerPhase::Press);
            if (pointer < 0) break;
            input.QueuePointer({pointer, at, phase});
            // Forgotten only after the release is queued, since the lookup above needs the entry;
            // SDL may use the same finger id for a later touch, which then gets a pointer id of
            // its own.
            if (phase == PointerPhase::Release) _fingers.erase(event.tfinger.fingerId);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const std::optional<Key> key = KeyOf(event.key.keysym.scancode);
            if (!key) break;
            const bool down = event.type == SDL_KEYDOWN;
            input.QueueKey(*key, down);
            // A held key sends repeated key-downs; without the repeat check, holding F11 would
            // keep toggling. The repeats are still queued as key input above.
            if (*key == Key::F11 && down && !event.key.repeat) requests.toggleFullscreen = true;
            break;
        }
        case SDL_TEXTINPUT:
            input.QueueText(event.text.text);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index, whereas in the removal, axis and button events it is
            // a joystick instance id. The two must not be mixed.
            if (!_gamepad) OpenGamepad(event.cdevice.which, input);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (event.cdevice.which == _gamepadInstance) {
                CloseGamepad(input);
                // Pads plugged in while another was open had their added event ignored, so they
                // are looked for here. A pad that fails to open leaves _gamepad null and the loop
                // tries the next.
                for (int index = 0; index < SDL_NumJoysticks() && !_gamepad; ++index) {
                    if (SDL_IsGameController(index)) OpenGamepad(index, input);
                }
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.which == _gamepadInstance) {
                QueueAxis(input.GamepadQueue(), event.caxis.axis, event.caxis.value);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (event.cbutton.which != _gamepadInstance) break;
            if (std::optional<GamepadButton> button = ButtonOf(event.cbutton.button)) {
                input.GamepadQueue().QueueButton(*button, event.type == SDL_CONTROLLERBUTTONDOWN);
            }
            break;
        default:
            break;
    }
}

// Gives a finger its pointer id, or -1 when it has none and this is not a press. Fingers 7 and 9
// go down as 0 and 1; if 7 lifts and a new finger lands while 9 is down, that one gets 2.
int PlatformEvents::FingerPointer(int64_t finger, bool pressed) {
    auto found = _fingers.find(finger);
    if (found != _fingers.end()) return found->second;
    if (!pressed) return -1;  // a finger that went down before the window saw it
    // Ids are not reused while any finger is down: a finger lifted and another put down in
    // the same frame stay two pointers. With every finger up they start again at 0.
    if (_fingers.empty()) _nextFingerPointer = 0;
    _fingers[finger] = _nextFingerPointer;
    return _nextFingerPointer++;
}

void PlatformEvents::FollowDrawableSize(int width, int height) {
    // A size of zero or less becomes 1, so Screen is never given an empty size from here.
    width = width > 0 ? width : 1;
    height = height > 0 ? height : 1;
    // Screen is compared as well as the stored size, because it belongs to the current runtime:
    // one whose Screen differs still gets the size when the window itself has not changed. The
    // constructor does not set Screen, so this also covers the first call.
    if (width != _width || height != _height || Screen::Width() != width ||
        Screen::Height() != height) {
        _width = width;
        _height = height;
        Screen::SetSize(width, height);
    }
}

// Calls SDL only when a wish differs from the last one applied, so it can run every frame. Both
// flags start false, which for text input matches Window::Create stopping it.
void PlatformEvents::FollowInput(const Input& input) {
    if (input.TextInputActive() != _textInput) {
        _textInput = input.TextInputActive();
        if (_textInput) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
    if (input.MouseCaptured() != _mouseCaptured) {
        _mouseCaptured = input.MouseCaptured();
        SDL_SetRelativeMouseMode(_mouseCaptured ? SDL_TRUE : SDL_FALSE);
    }
}

void PlatformEvents::OpenGamepad(int deviceIndex, Input& input) {
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    _gamepad = pad;
    // Later events name the pad by instance id, not by the index it was opened with, so the id is
    // kept for comparing.
    _gamepadInstance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    input.GamepadQueue().QueueConnected(true);
}

void PlatformEvents::CloseGamepad(Input& input) {
    SDL_GameControllerClose(static_cast<SDL_GameController*>(_gamepad));
    _gamepad = nullptr;
    // With -1 stored, axis and button events of the closed pad still waiting in the queue no
    // longer match and are dropped.
    _gamepadInstance = -1;
    input.GamepadQueue().QueueConnected(false);
}

void PlatformEvents::Rumble(HapticStrength strength) {
    if (!_gamepad) return;
    struct Pulse {
        Uint16 low, high;
        Uint32 milliseconds;
    };
    // Motor levels run from 0 to 0xFFFF: Light drives the low-frequency motor at about an eighth
    // and the high one at three eighths for 60 ms. Any strength other than Light or Medium takes
    // the last, heaviest entry.
    const Pulse pulse = strength == HapticStrength::Light    ? Pulse{0x2000, 0x6000, 60}
                        : strength == HapticStrength::Medium ? Pulse{0x6000, 0x9000, 120}
                                                             : Pulse{0xC000, 0xFFFF, 220};
    SDL_GameControllerRumble(static_cast<SDL_GameController*>(_gamepad), pulse.low, pulse.high,
                             pulse.milliseconds);
}

}  // namespace Engine
