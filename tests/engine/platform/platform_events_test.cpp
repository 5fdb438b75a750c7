/*
 * Tests the translation of SDL events into the engine's Input, Screen and window requests. The
 * helpers build events by hand and pass them straight to PlatformEvents, so neither a window nor a
 * device is involved. Input events show up in Input's state after the next runtime step, while
 * screen size and requests change at once. SDL counts y downwards and the engine upwards, so most
 * expected positions are flipped by the window height.
 */
#include "engine/platform/platform_events.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"

using namespace Engine;

namespace {

// An 800 x 600 window's events, translated directly (the gamepad's too: no pad is needed).
class PlatformEventsTest : public testing::Test {
protected:
    Input& In() { return runtime.GetService<Input>(); }
    // Input receives what the game reads, while wishes about the window itself, such as quitting,
    // collect in requests.
    void Translate(const SDL_Event& event) { events.Translate(event, In(), requests); }
    void Key(SDL_Scancode code, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.scancode = code;
        Translate(event);
    }
    void MouseButton(Uint8 button, bool down, int x, int y) {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        Translate(event);
    }
    // SDL gives finger positions as fractions of the window, not in pixels as for the mouse.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = id;
        event.tfinger.x = x;
        event.tfinger.y = y;
        Translate(event);
    }
    void PadAxis(SDL_JoystickID pad, Uint8 axis, Sint16 value) {
        SDL_Event event{};
        event.type = SDL_CONTROLLERAXISMOTION;
        event.caxis.which = pad;
        event.caxis.axis = axis;
        event.caxis.value = value;
        Translate(event);
    }
    void PadButton(SDL_JoystickID pad, Uint8 button, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        event.cbutton.which = pad;
        event.cbutton.button = button;
        Translate(event);
    }

    Runtime runtime;
    PlatformEvents events{800, 600};
    PlatformRequests requests;
};

TEST_F(PlatformEventsTest, TheMouseIsTheMousePointerWithItsYFlipped) {
    MouseButton(SDL_BUTTON_LEFT, true, 100, 50);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 130;
    motion.motion.y = 10;
    motion.motion.xrel = 30;
    motion.motion.yrel = -40;
    Translate(motion);
    MouseButton(SDL_BUTTON_RIGHT, true, 130, 10);
    runtime.Step();
    const PointerState* mouse = In().FindPointer(MousePointerId);
    ASSERT_NE(mouse, nullptr);
    // The press position stays where the button went down, 600 - 50 = 550, while the position
    // follows the motion to 600 - 10 = 590.
    EXPECT_EQ(mouse->pressPosition, Vector2(100, 550));
    EXPECT_EQ(mouse->position, Vector2(130, 590));
    EXPECT_EQ(In().MouseMotion(), Vector2(30, 40)) << "moving up the screen is +Y";
    EXPECT_TRUE(In().MouseButtonHeld(MouseButton::Right));
    // The right button is held as a button, but only the left one puts the mouse pointer down.
    EXPECT_EQ(In().PointersDown(), 1) << "the right button is no pointer";
}

TEST_F(PlatformEventsTest, FingersArePointersFromZeroInWindowPixels) {
    Finger(SDL_FINGERDOWN, 7001, 0.25f, 0.5f);
    Finger(SDL_FINGERDOWN, 7002, 0.5f, 0.0f);
    runtime.Step();
    ASSERT_NE(In().FindPointer(0), nullptr);
    ASSERT_NE(In().FindPointer(1), nullptr);
    // 0.25 × 800 = 200 and (1 - 0.5) × 600 = 300. SDL's own finger ids do not matter, as pointers
    // are numbered by arrival.
    EXPECT_EQ(In().FindPointer(0)->position, Vector2(200, 300));
    EXPECT_EQ(In().FindPointer(1)->position, Vector2(400, 600));
    // One finger up and another down in the same frame stay two pointers.
    Finger(SDL_FINGERUP, 7001, 0.25f, 0.5f);
    Finger(SDL_FINGERDOWN, 7003, 1, 1);
    runtime.Step();
    EXPECT_TRUE(In().FindPointer(0)->releasedThisFrame);
    // Pointer 0 is still reporting its release in this frame and pointer 1 is held, so the new
    // finger gets 2 instead of reusing 0.
    ASSERT_NE(In().FindPointer(2), nullptr);
    EXPECT_EQ(In().FindPointer(2)->position, Vector2(800, 0));
    Finger(SDL_FINGERUP, 7002, 0, 0);
    Finger(SDL_FINGERUP, 7003, 0, 0);
    Finger(SDL_FINGERMOTION, 7003, 0, 0);  // a finger already up: nothing
    runtime.Step();
    // Comes a step after the last release, so no pointer is in use and numbering restarts at 0.
    Finger(SDL_FINGERDOWN, 7004, 0, 0);
    runtime.Step();
    EXPECT_EQ(In().PointersDown(), 1);
    ASSERT_NE(In().FindPointer(0), nullptr) << "all fingers up: the ids start again";
}

TEST_F(PlatformEventsTest, KeysTextAndF11) {
    Key(SDL_SCANCODE_W, true);
    Key(SDL_SCANCODE_2, true);
    Key(SDL_SCANCODE_ESCAPE, true);
    Key(SDL_SCANCODE_F11, true);
    Key(SDL_SCANCODE_CAPSLOCK, true);  // not a key the game reads: dropped
    // Typed text arrives as its own event, separate from key presses, and must pass through as
    // UTF-8, here a character of more than one byte.
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "é");
    Translate(text);
    runtime.Step();
    EXPECT_TRUE(In().KeyPressed(Key::W));
    EXPECT_TRUE(In().KeyPressed(Key::Digit2));
    EXPECT_TRUE(In().KeyPressed(Key::Escape));
    EXPECT_EQ(In().TextTyped(), "é");
    // F11 becomes a request to the window's owner and must not be mistaken for a wish to quit.
    EXPECT_TRUE(requests.toggleFullscreen);
    EXPECT_FALSE(requests.quit);
    Key(SDL_SCANCODE_W, false);
    runtime.Step();
    EXPECT_TRUE(In().KeyReleased(Key::W));
}

TEST_F(PlatformEventsTest, AResizeSetsTheScreenAndFlipsWithTheNewHeight) {
    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resize.window.data1 = 1024;
    resize.window.data2 = 300;
    Translate(resize);
    EXPECT_EQ(Screen::Width(), 1024);
    EXPECT_EQ(Screen::Height(), 300);
    MouseButton(SDL_BUTTON_LEFT, true, 0, 100);
    runtime.Step();
    // Flipped with the new height: 300 - 100 = 200. The old height of 600 would give 500.
    EXPECT_EQ(In().FindPointer(MousePointerId)->position, Vector2(0, 200));
    SDL_Event close{};
    close.type = SDL_QUIT;
    Translate(close);
    EXPECT_TRUE(requests.quit);
}

TEST_F(PlatformEventsTest, TheGamepadsAxesAndButtonsReachTheStateOfItsPadOnly) {
    // Chooses the pad to listen to. Events carrying another instance id must leave the state
    // untouched.
    events.UseGamepadInstance(3);
    // The range of an axis is uneven, -32768 to 32767, yet both ends must reach exactly full
    // deflection. Half of the negative side, -16384 / 32768, must give exactly -0.5.
    PadAxis(3, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    PadAxis(3, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed away: up
    PadAxis(3, SDL_CONTROLLER_AXIS_RIGHTX, -16384);
    PadButton(3, SDL_CONTROLLER_BUTTON_A, true);
    PadButton(3, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    PadButton(4, SDL_CONTROLLER_BUTTON_B, true);  // another pad
    PadAxis(4, SDL_CONTROLLER_AXIS_RIGHTY, 32767);
    runtime.Step();
    // The reference is taken once and read again after the next step, so it has to show the live
    // state and not a snapshot.
    const Gamepad& pad = In().Gamepad();
    EXPECT_FLOAT_EQ(pad.LeftStick().x, 1);
    EXPECT_FLOAT_EQ(pad.LeftStick().y, 1);
    EXPECT_FLOAT_EQ(pad.RightStick().x, -0.5f);
    EXPECT_FLOAT_EQ(pad.RightStick().y, 0);
    EXPECT_TRUE(pad.ButtonPressed(GamepadButton::A));
    EXPECT_TRUE(pad.ButtonPressed(GamepadButton::DPadLeft));
    EXPECT_FALSE(pad.ButtonHeld(GamepadButton::B));
    PadButton(3, SDL_CONTROLLER_BUTTON_A, false);
    runtime.Step();
    EXPECT_TRUE(pad.ButtonReleased(GamepadButton::A));
}

}  // namespace
