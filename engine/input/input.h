#pragma once
// Pointer and keyboard input of a run. The platform (or a test) queues raw events at any
// time; in FrameStage::ReadInput the service takes them in order, updates the pointer and key
// states of this frame and keeps the frame's pointer events for the UI event system.
//
// Pointers: the mouse (id MousePointerId, its primary button) and every touch finger (ids
// from 0) give the same events; positions are screen pixels (see screen.h). A pointer is
// "primary" when it went down while no other pointer was down: the mouse, or the first
// finger of a touch.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/service.h"
#include "engine/input/key.h"
#include "engine/math/math.h"

namespace Engine {

class Runtime;

inline constexpr int MousePointerId = -1;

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

    bool KeyPressed(Key key) const { return _keys[size_t(key)].pressed; }
    bool KeyHeld(Key key) const { return _keys[size_t(key)].held; }
    bool KeyReleased(Key key) const { return _keys[size_t(key)].released; }
    // UTF-8 text typed this frame.
    const std::string& TextTyped() const { return _frameText; }

    // Widgets ask for the on-screen keyboard / text composition while they edit text; the
    // platform reads this each frame.
    void SetTextInputActive(bool active) { _textInputActive = active; }
    bool TextInputActive() const { return _textInputActive; }

    FrameStages Stages() const override { return {FrameStage::ReadInput}; }
    void RunStage(FrameStage stage) override;

private:
    struct KeyState {
        bool pressed = false, held = false, released = false;
    };
    struct QueuedKey {
        Key key;
        bool down;
    };
    PointerState* Find(int pointerId);
    void Apply(const PointerEvent& event);

    std::vector<PointerEvent> _queuedPointers;
    std::vector<QueuedKey> _queuedKeys;
    std::string _queuedText;

    std::vector<PointerEvent> _frameEvents;
    std::vector<PointerState> _pointers;
    std::array<KeyState, KeyCount> _keys{};
    std::string _frameText;
    Vector2 _primaryPosition{0};
    bool _primaryPressed = false;
    bool _primaryReleased = false;
    bool _textInputActive = false;
};

}  // namespace Engine
