#include "engine/platform/platform_events.h"

#include <SDL.h>

#include <optional>

#include "engine/haptics/haptics.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"

namespace Engine {

namespace {

// By position on the keyboard, so W A S D sit where they are whatever the layout.
std::optional<Key> KeyOf(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
        return Key(int(Key::A) + (code - SDL_SCANCODE_A));
    }
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
        return Key(int(Key::Digit1) + (code - SDL_SCANCODE_1));
    }
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
        return Key(int(Key::F1) + (code - SDL_SCANCODE_F1));
    }
    switch (code) {
        case SDL_SCANCODE_0: return Key::Digit0;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_RETURN: return Key::Return;
        case SDL_SCANCODE_KP_ENTER: return Key::KeypadEnter;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_DELETE: return Key::Delete;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_HOME: return Key::Home;
        case SDL_SCANCODE_END: return Key::End;
        case SDL_SCANCODE_PAGEUP: return Key::PageUp;
        case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftControl;
        case SDL_SCANCODE_RCTRL: return Key::RightControl;
        case SDL_SCANCODE_LALT: return Key::LeftAlt;
        case SDL_SCANCODE_RALT: return Key::RightAlt;
        default: return std::nullopt;
    }
}

std::optional<GamepadButton> ButtonOf(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return GamepadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return GamepadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DPadRight;
        default: return std::nullopt;
    }
}

// The stick's Y axes point down in SDL; ours point up.
void QueueAxis(Gamepad& pad, Uint8 axis, Sint16 raw) {
    const float value = raw < 0 ? float(raw) / 32768.0f : float(raw) / 32767.0f;
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: pad.QueueAxis(GamepadAxis::LeftX, value); break;
        case SDL_CONTROLLER_AXIS_LEFTY: pad.QueueAxis(GamepadAxis::LeftY, -value); break;
        case SDL_CONTROLLER_AXIS_RIGHTX: pad.QueueAxis(GamepadAxis::RightX, value); break;
        case SDL_CONTROLLER_AXIS_RIGHTY: pad.QueueAxis(GamepadAxis::RightY, -value); break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            pad.QueueAxis(GamepadAxis::LeftTrigger, value);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            pad.QueueAxis(GamepadAxis::RightTrigger, value);
            break;
        default: break;
    }
}

}  // namespace

PlatformEvents::PlatformEvents(int windowWidth, int windowHeight)
    : _width(windowWidth > 0 ? windowWidth : 1), _height(windowHeight > 0 ? windowHeight : 1) {}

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
    const auto flipped = [&](float x, float y) { return Vector2(x, float(_height) - y); };
    switch (event.type) {
        case SDL_QUIT:
            requests.quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                _width = event.window.data1 > 0 ? event.window.data1 : 1;
                _height = event.window.data2 > 0 ? event.window.data2 : 1;
                Screen::SetSize(_width, _height);
            } else if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                requests.quit = true;
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;  // the finger says it
            input.QueueMove(MousePointerId, flipped(float(event.motion.x), float(event.motion.y)));
            input.QueueMouseMotion({float(event.motion.xrel), -float(event.motion.yrel)});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            const Vector2 at = flipped(float(event.button.x), float(event.button.y));
            if (event.button.button == SDL_BUTTON_LEFT) {
                input.QueuePointer({MousePointerId, at, down ? PointerPhase::Press
                                                             : PointerPhase::Release});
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
            const Vector2 at = flipped(event.tfinger.x * float(_width),
                                       event.tfinger.y * float(_height));
            const PointerPhase phase = event.type == SDL_FINGERDOWN   ? PointerPhase::Press
                                       : event.type == SDL_FINGERUP ? PointerPhase::Release
                                                                      : PointerPhase::Move;
            const int pointer = FingerPointer(event.tfinger.fingerId, phase == PointerPhase::Press);
            if (pointer < 0) break;
            input.QueuePointer({pointer, at, phase});
            if (phase == PointerPhase::Release) _fingers.erase(event.tfinger.fingerId);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const std::optional<Key> key = KeyOf(event.key.keysym.scancode);
            if (!key) break;
            const bool down = event.type == SDL_KEYDOWN;
            input.QueueKey(*key, down);
            if (*key == Key::F11 && down && !event.key.repeat) requests.toggleFullscreen = true;
            break;
        }
        case SDL_TEXTINPUT:
            input.QueueText(event.text.text);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (!_gamepad) OpenGamepad(event.cdevice.which, input);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (event.cdevice.which == _gamepadInstance) {
                CloseGamepad(input);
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
                input.GamepadQueue().QueueButton(*button,
                                                 event.type == SDL_CONTROLLERBUTTONDOWN);
            }
            break;
        default:
            break;
    }
}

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
    _gamepadInstance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    input.GamepadQueue().QueueConnected(true);
}

void PlatformEvents::CloseGamepad(Input& input) {
    SDL_GameControllerClose(static_cast<SDL_GameController*>(_gamepad));
    _gamepad = nullptr;
    _gamepadInstance = -1;
    input.GamepadQueue().QueueConnected(false);
}

void PlatformEvents::Rumble(HapticStrength strength) {
    if (!_gamepad) return;
    struct Pulse {
        Uint16 low, high;
        Uint32 milliseconds;
    };
    const Pulse pulse = strength == HapticStrength::Light    ? Pulse{0x2000, 0x6000, 60}
                        : strength == HapticStrength::Medium ? Pulse{0x6000, 0x9000, 120}
                                                             : Pulse{0xC000, 0xFFFF, 220};
    SDL_GameControllerRumble(static_cast<SDL_GameController*>(_gamepad), pulse.low, pulse.high,
                             pulse.milliseconds);
}

}  // namespace Engine
