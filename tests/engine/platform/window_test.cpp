/*
 * Opens a real SDL window with a GL context and checks what comes back: cleared pixels, input
 * gathered from SDL's event queue, and SDL's text input switch. The tests share one window, and
 * the queue and that switch belong to the whole process too, so what one test leaves there the
 * next one sees. Pushed events go through PollAll into Input or Screen, and the runtime steps once
 * before the input is read.
 */
#include "engine/platform/window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/platform/platform_events.h"

using namespace Engine;

namespace {

// One window for the whole program, under the virtual display CTest starts. Never destroyed:
// tearing the display down before exit leaves the driver's allocations as leaks of unknown
// origin for the leak checker.
Window* TestWindow() {
    static std::string error;
    // Opened on the first call only. A failed opening is not tried again: the pointer stays null
    // and later calls report the same error.
    static Window* window = Window::Create({.width = 320, .height = 200}, error).release();
    if (!window) ADD_FAILURE() << "no window: " << error;
    return window;
}

TEST(WindowTest, OpensWithItsSizeAndClears) {
    Window* window = TestWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Width(), 320);
    EXPECT_EQ(window->Height(), 200);
    window->MakeCurrent();
    glClearColor(0.2f, 0.4f, 0.6f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    RgbaImage image = window->ReadPixels();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    ASSERT_EQ(image.width, 320);
    ASSERT_EQ(image.height, 200);
    for (auto [x, y] : {std::pair{0, 0}, {319, 199}, {160, 100}}) {
        const uint8_t* pixel = image.PixelAt(x, y);
        // A channel is the clear value times 255: 0.2 gives 51, 0.4 gives 102, 0.6 gives 153. The
        // tolerance of 1 leaves room for rounding.
        EXPECT_NEAR(pixel[0], 51, 1) << x << ", " << y;
        EXPECT_NEAR(pixel[1], 102, 1);
        EXPECT_NEAR(pixel[2], 153, 1);
    }
    window->Present();
}

TEST(WindowTest, PushedEventsReachTheInput) {
    ASSERT_NE(TestWindow(), nullptr);
    Runtime runtime;
    Input& input = runtime.GetService<Input>();
    PlatformEvents events(320, 200);
    events.PollAll(input);  // what the window's opening said
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = 10;
    event.button.y = 20;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    event = {};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = SDL_SCANCODE_D;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    event = {};
    event.type = SDL_TEXTINPUT;
    std::strcpy(event.text.text, "ok");
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    event = {};
    event.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    PlatformRequests requests = events.PollAll(input);
    runtime.Step();
    ASSERT_NE(input.FindPointer(MousePointerId), nullptr);
    // SDL counts y down from the top and the input counts it up from the bottom, so 20 in a window
    // 200 high becomes 180.
    EXPECT_EQ(input.FindPointer(MousePointerId)->position, Vector2(10, 180));
    EXPECT_TRUE(input.KeyPressed(Key::D));
    EXPECT_EQ(input.TextTyped(), "ok");
    EXPECT_TRUE(requests.quit);

    event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    event.window.data1 = 640;
    event.window.data2 = 480;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    events.PollAll(input);
    // PollAll itself passes the new size on, so no step is needed before reading it.
    EXPECT_EQ(Screen::Width(), 640);
    EXPECT_EQ(Screen::Height(), 480);
}

TEST(WindowTest, TextInputFollowsTheWidgets) {
    ASSERT_NE(TestWindow(), nullptr);
    Runtime runtime;
    Input& input = runtime.GetService<Input>();
    PlatformEvents events(320, 200);
    EXPECT_FALSE(SDL_IsTextInputActive()) << "off until a widget edits text";
    input.SetTextInputActive(true);
    events.FollowInput(input);
    EXPECT_TRUE(SDL_IsTextInputActive());
    input.SetTextInputActive(false);
    events.FollowInput(input);
    EXPECT_FALSE(SDL_IsTextInputActive());
}

}  // namespace
