#include "engine/platform/window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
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

// The window system answers in its own time: its events are pumped until `done` holds, for
// at most a few hundred rounds.
bool PumpUntil(const std::function<bool()>& done) {
    for (int round = 0; round < 300; ++round) {
        SDL_PumpEvents();
        if (done()) return true;
        SDL_Delay(10);
    }
    return done();
}

WindowSize UsableDisplay() {
    SDL_Rect usable{};
    EXPECT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    return {usable.w, usable.h};
}

TEST(FitWindowToDisplayTest, KeepsAFittingWishAndTurnsAndShrinksOneThatDoesNot) {
    struct Case {
        WindowSize wish, usable, expected;
    };
    const Case cases[] = {
        {{1280, 720}, {1920, 1080}, {1280, 720}},  // fits: as wished
        {{1280, 720}, {1280, 720}, {1280, 720}},   // fits exactly
        {{320, 200}, {720, 1280}, {320, 200}},     // fits a portrait display as it is
        {{1280, 720}, {720, 1280}, {720, 1280}},   // turned to the portrait display
        {{1280, 720}, {1080, 1920}, {720, 1280}},  // turned, then it fits
        {{1280, 720}, {600, 900}, {506, 900}},     // turned and shrunk
        {{1280, 720}, {900, 600}, {900, 506}},     // shrunk, proportions kept
        {{1000, 1000}, {800, 600}, {600, 600}},    // a square stays square
        {{1280, 720}, {0, 0}, {1280, 720}},        // no display known: as wished
    };
    for (const Case& c : cases) {
        const WindowSize fitted = FitWindowToDisplay(c.wish, c.usable);
        EXPECT_EQ(fitted.width, c.expected.width) << c.usable.width << "x" << c.usable.height;
        EXPECT_EQ(fitted.height, c.expected.height) << c.usable.width << "x" << c.usable.height;
    }
}

// On the display the test runs under (landscape, portrait or small; no window manager), the
// game's default window opens inside the usable area and in its shape.
TEST(WindowTest, TheDefaultWindowFitsTheUsableDisplay) {
    ASSERT_NE(TestWindow(), nullptr);
    static std::string error;
    static Window* window = Window::Create(WindowDef{}, error).release();
    ASSERT_NE(window, nullptr) << error;
    const WindowSize usable = UsableDisplay();
    EXPECT_LE(window->Width(), usable.width);
    EXPECT_LE(window->Height(), usable.height);
    EXPECT_EQ(window->Height() > window->Width(), usable.height > usable.width);
    const WindowSize expected = FitWindowToDisplay({1280, 720}, usable);
    EXPECT_EQ(window->Width(), expected.width);
    EXPECT_EQ(window->Height(), expected.height);
}

// Fullscreen and back, without a window manager: the drawable takes the display's size and
// then the window's own again, and the screen the pages lay out on follows it each time.
TEST(WindowTest, FullscreenAndBackFollowTheDrawable) {
    Window* window = TestWindow();
    ASSERT_NE(window, nullptr);
    Runtime runtime;
    Input& input = runtime.GetService<Input>();
    PlatformEvents events(window->Width(), window->Height());
    events.PollAll(input);
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0) << SDL_GetError();

    window->ToggleFullscreen();
    EXPECT_TRUE(window->Fullscreen());
    EXPECT_TRUE(PumpUntil([&] { return window->Width() == display.w; }));
    EXPECT_EQ(window->Width(), display.w);
    EXPECT_EQ(window->Height(), display.h);
    events.PollAll(input);
    events.FollowDrawableSize(window->Width(), window->Height());
    EXPECT_EQ(Screen::Width(), display.w);
    EXPECT_EQ(Screen::Height(), display.h);
    // The window itself covers the display: a frame cleared over all of it reads back whole,
    // its top corners included.
    window->MakeCurrent();
    window->Present();  // the driver takes the new size at a swap
    glViewport(0, 0, display.w, display.h);
    glClearColor(0.2f, 0.4f, 0.6f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const RgbaImage frame = window->ReadPixels();
    ASSERT_EQ(frame.width, display.w);
    ASSERT_EQ(frame.height, display.h);
    for (auto [x, y] : {std::pair{0, 0}, {display.w - 1, 0}, {display.w / 2, display.h / 2}}) {
        EXPECT_NEAR(frame.PixelAt(x, y)[2], 153, 1) << x << ", " << y;
    }
    window->Present();

    window->ToggleFullscreen();
    EXPECT_FALSE(window->Fullscreen());
    EXPECT_TRUE(PumpUntil([&] { return window->Width() == 320 && window->Height() == 200; }));
    EXPECT_EQ(window->Width(), 320);
    EXPECT_EQ(window->Height(), 200);
    events.PollAll(input);
    events.FollowDrawableSize(window->Width(), window->Height());
    EXPECT_EQ(Screen::Width(), 320);
    EXPECT_EQ(Screen::Height(), 200);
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
