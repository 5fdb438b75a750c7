/*
 * Collects device changes in a queue and plays them back in order once per frame, so readings hold
 * still between input phases.
 */
#include "engine/input/gamepad.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

bool IsTrigger(GamepadAxis axis) {
    return axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
}

}  // namespace

void Gamepad::QueueConnected(bool connected) {
    _queued.push_back({Change::Kind::Connected, 0, connected ? 1.0f : 0.0f});
}

void Gamepad::QueueAxis(GamepadAxis axis, float value) {
    // Clamping would let a value that is not a number through, since its comparisons are all
    // false.
    if (std::isnan(value)) value = 0;
    value = std::clamp(value, IsTrigger(axis) ? 0.0f : -1.0f, 1.0f);
    _queued.push_back({Change::Kind::Axis, uint8_t(axis), value});
}

void Gamepad::QueueButton(GamepadButton button, bool down) {
    _queued.push_back({Change::Kind::Button, uint8_t(button), down ? 1.0f : 0.0f});
}

void Gamepad::ApplyQueued() {
    // Runs even with nothing queued, so pressed and released last one frame. A down and an up in
    // the same queue leave both set and held false.
    for (ButtonState& button : _buttons) button.NewFrame();
    std::vector<Change> changes;
    changes.swap(_queued);
    for (const Change& change : changes) {
        switch (change.kind) {
            case Change::Kind::Connected:
                _connected = change.value != 0;
                if (!_connected) {
                    // Going through Apply makes held buttons report a release this frame.
                    for (ButtonState& button : _buttons) button.Apply(false);
                    _axes.fill(0);
                }
                break;
            case Change::Kind::Axis:
                _axes[change.index] = change.value;
                break;
            case Change::Kind::Button:
                _buttons[change.index].Apply(change.value != 0);
                break;
        }
    }
}

}  // namespace Engine
