// The game's frames as the window draws them, offscreen: the lobby (its pictures and its
// text), then a level started by a tap on Hide, drawn for 120 frames without a GL error.

#include "content/desktop/game_frame_drawer.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/graphics/shader_program.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/content/game/game_test_util.h"
#include "tests/content/game/layout_test_util.h"
#include "tests/engine/graphics/gl_test_context.h"

using namespace Shadehold;

namespace {

constexpr int Width = 640, Height = 360;

// Distinct colours of the picture, coarsely binned.
size_t ColourCount(const Engine::RgbaImage& image) {
    std::set<int> colours;
    for (size_t i = 0; i + 3 < image.pixels.size(); i += 4)
        colours.insert((image.pixels[i] >> 4) << 8 | (image.pixels[i + 1] >> 4) << 4 |
                       (image.pixels[i + 2] >> 4));
    return colours.size();
}

// Bright pixels (text on the dark panels) inside a screen rectangle, bottom-left origin.
int BrightPixels(const Engine::RgbaImage& image, const Engine::UI::Rect& rect) {
    int bright = 0;
    const Engine::Vector2 max = rect.Max();
    for (int y = std::max(0, int(rect.min.y)); y < std::min(image.height, int(max.y)); ++y) {
        for (int x = std::max(0, int(rect.min.x)); x < std::min(image.width, int(max.x)); ++x) {
            const uint8_t* p = image.PixelAt(x, image.height - 1 - y);
            bright += (p[0] + p[1] + p[2]) > 450;
        }
    }
    return bright;
}

TEST(GameFrameDrawer, DrawsTheLobbyWithItsTextThenALevelForTwoSecondsWithoutAGlError) {
    Engine::OffscreenGlContext* context = GlTest::Context(Width, Height);
    ASSERT_NE(context, nullptr);
    GameTest::Run run(12);
    Engine::Screen::SetSize(Width, Height);
    run.runtime.Step();  // the pages lay out for the new size
    std::string error;
    std::unique_ptr<Engine::FrameDrawer> drawer =
        Desktop::MakeGameFrameDrawer(&run.game.asset->Assets(), error);
    ASSERT_NE(drawer, nullptr) << error;

    drawer->Draw(Width, Height);
    EXPECT_EQ(Engine::TakeGlErrors("lobby"), "");
    const Engine::RgbaImage lobby = context->ReadPixels();
    EXPECT_GT(ColourCount(lobby), 20u) << "pictures, not one colour";
    UserInterface::UISystem& ui = *UserInterface::UISystem::Instance();
    auto* hide = ui.LobbyPage()->HideButton();
    ASSERT_NE(hide, nullptr);
    const Engine::UI::Rect label =
        LayoutTest::ScreenRect(*hide->GetGameObject().GetComponentInChildren<Engine::UI::Text>());
    EXPECT_GT(BrightPixels(lobby, label), 20) << "the Hide button's label is drawn";

    Engine::ScriptedInput hand(run.runtime);
    Engine::ScriptedPointer& finger = hand.Finger(0);
    ASSERT_TRUE(GameTest::StartFromLobby(hand, finger, ui, false));
    ASSERT_TRUE(GameTest::PassOfferAndTutorial(hand, finger, *ui.GameplayPage()));
    ASSERT_NE(Engine::Camera::Main(), nullptr) << "the level draws through the player's camera";
    size_t colours = 0;
    for (int frame = 0; frame < 120; ++frame) {
        hand.Step();
        drawer->Draw(Width, Height);
        ASSERT_EQ(Engine::TakeGlErrors("level frame"), "") << frame;
        if (frame == 119) colours = ColourCount(context->ReadPixels());
    }
    EXPECT_GT(colours, 40u) << "a lit level, not a clear";
}

}  // namespace
