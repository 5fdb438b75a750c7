#pragma once
// Pressed / held / released of one button (a key, a mouse or a gamepad button) over frames:
// the input phase starts each frame with NewFrame, then applies the frame's queued changes.

namespace Engine {

struct ButtonState {
    bool pressed = false;   // went down this frame
    bool held = false;      // is down
    bool released = false;  // went up this frame

    void NewFrame() { pressed = released = false; }
    // A repeated down (key repeat) or an up of a button that is not down changes nothing.
    void Apply(bool down) {
        if (down && !held) {
            pressed = held = true;
        } else if (!down && held) {
            held = false;
            released = true;
        }
    }
};

}  // namespace Engine
