#pragma once
// Keyboard keys the game and the widgets read. The platform maps its key codes onto these;
// keys it cannot map are not queued.

#include <cstdint>

namespace Engine {

// clang-format off
enum class Key : uint8_t {
    Backspace, Tab, Return, KeypadEnter, Escape, Space, Delete,
    Left, Right, Up, Down, Home, End, PageUp, PageDown,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};
// clang-format on

inline constexpr int KeyCount = int(Key::F12) + 1;

}  // namespace Engine
