#pragma once
// The state of the player's gamepad, as the game reads it each frame. The platform queues the
// device's changes at any time; Input's input phase applies them (see input.h). One gamepad:
// the platform forwards the first controller it finds and the next one when it goes away.
//
// Sticks read -1..1 on each axis with +X right and +Y up (the platform flips the device's
// down-positive Y); triggers read 0..1. Values are raw: dead zones are the reader's choice.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/input/button_state.h"
#include "engine/math/math.h"

namespace Engine {

// clang-format off
enum class GamepadButton : uint8_t {
    A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, LeftStick, RightStick,
    DPadUp, DPadDown, DPadLeft, DPadRight,
};
// clang-format on
inline constexpr int GamepadButtonCount = int(GamepadButton::DPadRight) + 1;

enum class GamepadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
inline constexpr int GamepadAxisCount = int(GamepadAxis::RightTrigger) + 1;

class Gamepad {
public:
    // --- Platform side: changes for the next input phase.
    void QueueConnected(bool connected);
    // Clamped to -1..1 (triggers to 0..1).
    void QueueAxis(GamepadAxis axis, float value);
    void QueueButton(GamepadButton button, bool down);

    // --- This frame.
    bool Connected() const { return _connected; }
    float Axis(GamepadAxis axis) const { return _axes[size_t(axis)]; }
    Vector2 LeftStick() const { return {Axis(GamepadAxis::LeftX), Axis(GamepadAxis::LeftY)}; }
    Vector2 RightStick() const { return {Axis(GamepadAxis::RightX), Axis(GamepadAxis::RightY)}; }
    bool ButtonPressed(GamepadButton button) const { return _buttons[size_t(button)].pressed; }
    bool ButtonHeld(GamepadButton button) const { return _buttons[size_t(button)].held; }
    bool ButtonReleased(GamepadButton button) const { return _buttons[size_t(button)].released; }

    // The input phase: the queued changes in order. A disconnect lets every button go and
    // centres every axis.
    void ApplyQueued();

private:
    struct Change {
        enum class Kind : uint8_t { Connected, Axis, Button } kind;
        uint8_t index;
        float value;
    };

    std::vector<Change> _queued;
    std::array<float, GamepadAxisCount> _axes{};
    std::array<ButtonState, GamepadButtonCount> _buttons{};
    bool _connected = false;
};

}  // namespace Engine
