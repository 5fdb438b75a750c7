#pragma once
// Pointer and keyboard input of a run. The platform (or a test) queues raw events at any
// time; in FrameStage::ReadInput the service takes them in order, updates the pointer and key
// states of this frame and keeps the frame's pointer events for the UI event system.
//
// Pointers: the mouse (id MousePointerId, its primary button) and every touch finger (ids
// from 0) give the same events; positions are screen pixels (see screen.h). A pointer is
// "primary" when it went down while no other pointer was down: the mouse, or the first
// finger of a touch.
//
// Besides the pointers: the mouse's other buttons and its motion (the platform's relative
// movement, also while the mouse is captured), and the gamepad (gamepad.h).

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/service.h"
#include "engine/input/button_state.h"
#include "engine/input/gamepad.h"
#include "engine/input/key.h"
#include "engine/math/math.h"

namespace Engine {

class Runtime;

inline constexpr int MousePointerId = -1;

// The mouse's buttons besides the primary one, which is the mouse pointer's.
enum class MouseButton : uint8_t { Right, Middle };
inline constexpr int MouseButtonCount = int(MouseButton::Middle) + 1;

enum class PointerPhase : uint8_t { Press, Move, Release };

struct PointerEvent {
    int pointerId = MousePointerId;
    Vector2 position{0};  // screen pixels
    PointerPhase phase = PointerPhase::Press;
};

struct PointerState {
    int pointerId = MousePointerId;
    Vector2 position{0};       // screen pixels, latest
    Vector2 pressPosition{0};  // where it went down
    bool down = false;
    bool primary = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
};

class Input final : public Service {
public:
    explicit Input(Runtime&) {}

    // The current runtime's input service.
    static Input& Get();

    // --- Platform side: queue events for the next input phase.
    void QueuePointer(PointerEvent event);
    void QueuePress(int pointerId, Vector2 position) {
        QueuePointer({pointerId, position, PointerPhase::Press});
    }
    void QueueMove(int pointerId, Vector2 position) {
        QueuePointer({pointerId, position, PointerPhase::Move});
    }
    void QueueRelease(int pointerId, Vector2 position) {
        QueuePointer({pointerId, position, PointerPhase::Release});
    }
    void QueueKey(Key key, bool down);
    // UTF-8 text the keyboard produced (after layout and composition).
    void QueueText(std::string_view utf8);
    void QueueMouseButton(MouseButton button, bool down);
    // Mouse movement in screen pixels (+Y up); a frame's movements add up.
    void QueueMouseMotion(Vector2 delta) { _queuedMouseMotion += delta; }
    // Queue the gamepad's changes here; read them from Gamepad().
    Engine::Gamepad& GamepadQueue() { return _gamepad; }

    // --- This frame.
    // Pointer events of this frame, in order, cleaned up: a press of a pointer that is
    // already down and a release of one that is not are dropped; a move of a pointer that is
    // not down (mouse hover) only updates its position and is not listed.
    const std::vector<PointerEvent>& PointerEvents() const { return _frameEvents; }
    // Pointers that are down, or went up this frame.
    const std::vector<PointerState>& Pointers() const { return _pointers; }
    const PointerState* FindPointer(int pointerId) const;
    int PointersDown() const;
    bool PrimaryPointerPressed() const { return _primaryPressed; }
    bool PrimaryPointerReleased() const { return _primaryReleased; }
    bool PrimaryPointerHeld() const;
    // Latest position of the primary pointer (or of the mouse when none is down).
    Vector2 PrimaryPointerPosition() const { return _primaryPosition; }

    bool MouseButtonPressed(MouseButton b) const { return _mouseButtons[size_t(b)].pressed; }
    bool MouseButtonHeld(MouseButton b) const { return _mouseButtons[size_t(b)].held; }
    bool MouseButtonReleased(MouseButton b) const { return _mouseButtons[size_t(b)].released; }
    // The mouse's movement this frame, screen pixels.
    Vector2 MouseMotion() const { return _mouseMotion; }
    const Engine::Gamepad& Gamepad() const { return _gamepad; }

    bool KeyPressed(Key key) const { return _keys[size_t(key)].pressed; }
    bool KeyHeld(Key key) const { return _keys[size_t(key)].held; }
    bool KeyReleased(Key key) const { return _keys[size_t(key)].released; }
    // UTF-8 text typed this frame.
    const std::string& TextTyped() const { return _frameText; }

    // Widgets ask for the on-screen keyboard / text composition while they edit text; the
    // platform reads this each frame.
    void SetTextInputActive(bool active) { _textInputActive = active; }
    bool TextInputActive() const { return _textInputActive; }
    // The game asks for the mouse to be captured (hidden, held in the window, moving only
    // by MouseMotion); the platform reads this each frame.
    void SetMouseCaptured(bool captured) { _mouseCaptured = captured; }
    bool MouseCaptured() const { return _mouseCaptured; }

    FrameStages Stages() const override { return {FrameStage::ReadInput}; }
    void RunStage(FrameStage stage) override;

private:
    struct QueuedButton {
        uint8_t index;  // a Key or a MouseButton
        bool down;
    };
    PointerState* Find(int pointerId);
    void Apply(const PointerEvent& event);

    std::vector<PointerEvent> _queuedPointers;
    std::vector<QueuedButton> _queuedKeys;
    std::vector<QueuedButton> _queuedMouseButtons;
    std::string _queuedText;
    Vector2 _queuedMouseMotion{0};

    std::vector<PointerEvent> _frameEvents;
    std::vector<PointerState> _pointers;
    std::array<ButtonState, KeyCount> _keys{};
    std::array<ButtonState, MouseButtonCount> _mouseButtons{};
    Engine::Gamepad _gamepad;
    std::string _frameText;
    Vector2 _mouseMotion{0};
    Vector2 _primaryPosition{0};
    bool _primaryPressed = false;
    bool _primaryReleased = false;
    bool _textInputActive = false;
    bool _mouseCaptured = false;
};

}  // namespace Engine
