// The built pages drawn by the interface renderer over a dark frame, written as PNG files
// into the test's build folder (page_lobby.png, page_gameplay.png, page_finish.png) for a person to look
// at, and checked where a fault would show: icons in their colours, text in its rectangles.

#include <gtest/gtest.h>

#include <string>

#include "content/game/stack_layout.h"
#include "content/icons/icon_art.h"
#include "engine/graphics/shader_program.h"
#include "engine/graphics/ui_renderer.h"
#include "engine/input/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "game/interface/currency_frame.h"
#include "game/interface/finish/finish_page.h"
#include "game/interface/finish/level_results_panel.h"
#include "game/interface/finish/minigame_multiplier.h"
#include "game/interface/gameplay/power/power_up_card.h"
#include "game/interface/overlay_page.h"
#include "game/level_flow/game_configurator.h"
#include "tests/content/icons/page_sprites.h"
#include "tests/engine/graphics/gl_test_context.h"

namespace {

using namespace Shadehold;

// Returns null when creation failed, and the failure is recorded on each call with the stored
// error. The renderer is made on the first call only, so a GL context has to exist by then.
Engine::UiRenderer* Renderer() {
    static std::string error;
    // Kept to the end, as the context is.
    static Engine::UiRenderer* renderer = Engine::UiRenderer::Create(error).release();
    EXPECT_NE(renderer, nullptr) << error;
    return renderer;
}

// The far edges are exclusive, as the loops in Count use them: x0 = 10 and x1 = 13 cover columns
// 10, 11 and 12.
struct Bounds {
    int x0, y0, x1, y1;  // picture pixels, top row 0
};

// A widget's rectangle in the picture's rows (top first).
Bounds PictureBounds(const Engine::Component& widget, int height) {
    // Corner 0 is the lower left and corner 2 the upper right, with y growing upwards, so the
    // upper corner gives the first row. In a picture 720 high, a widget from y 100 to 150 covers
    // rows 570 to 620.
    const auto c = Engine::UI::RectTransform::Of(widget)->WorldCorners();
    return {int(c[0].x), height - int(c[2].y), int(c[2].x), height - int(c[0].y)};
}

class PageDrawingTest : public testing::Test {
protected:
    PageDrawingTest() {
        Content::Icons::RegisterIconArt();
        // A dark level behind the interface: a canvas under the pages' one, covering the screen.
        Engine::GameObject& back =
            Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Back");
        // Order -1 keeps this canvas under the pages. Its colour, about (18, 20, 26) in bytes, is
        // far below the limits of the colour tests, so the background is not counted as gold or
        // bright.
        back.AddComponent<Engine::UI::Canvas>().SetSortingOrder(-1);
        back.AddComponent<Engine::UI::Image>().SetColor({0.07f, 0.08f, 0.1f, 1});
    }

    Engine::RgbaImage Draw(const char* name) {
        // Read at the time of drawing, so the picture has the size the interface was laid out for
        // and widget rectangles map straight to pixels.
        const int w = Engine::Screen::Width(), h = Engine::Screen::Height();
        Engine::OffscreenGlContext* context = GlTest::Context(w, h);
        // The context is made current before Renderer() may create the renderer, so the order of
        // these two matters. An empty image tells the caller that nothing was drawn.
        if (!context || !Renderer()) return {};
        Renderer()->Draw(w, h);
        EXPECT_EQ(Engine::TakeGlErrors(name), "");
        Engine::RgbaImage image = context->ReadPixels();
        std::string error;
        // Written before the caller counts any pixel, so the picture is there to look at even when
        // the counts fail.
        EXPECT_TRUE(Engine::WritePng(image, std::string(SHADEHOLD_PAGE_PICTURES_DIR) + "/page_" + name + ".png", error)) << error;
        return image;
    }

    // Pixels in `b` for which `test(r, g, b)` holds.
    template <class Test>
    static int Count(const Engine::RgbaImage& image, Bounds b, Test test) {
        int n = 0;
        // Clamping to the image means a widget partly off the screen counts only its visible part,
        // and one wholly outside gives 0 instead of reading past the pixels.
        for (int y = std::max(0, b.y0); y < std::min(image.height, b.y1); ++y) {
            for (int x = std::max(0, b.x0); x < std::min(image.width, b.x1); ++x) {
                const uint8_t* p = image.PixelAt(x, y);
                // The bool adds 0 or 1. Alpha is not passed to the test.
                n += test(p[0], p[1], p[2]);
            }
        }
        return n;
    }

    GameTest::Run _run{13};
    // Declared after the run because it is bound to the instance that the run creates.
    UserInterface::UISystem& _ui = *UserInterface::UISystem::Instance();
};

// The low blue limit separates gold from white text: (230, 170, 40) passes, (255, 255, 255) does
// not.
auto Gold = [](int r, int g, int b) { return r > 180 && g > 110 && b < 110; };
auto Bright = [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; };

TEST_F(PageDrawingTest, TheLobbyShowsTheGoldCoinBesideItsCount) {
    _run.runtime.Step();
    const Engine::RgbaImage image = Draw("lobby");
    ASSERT_GT(image.width, 0);
    UserInterface::CurrencyFrame* coins = _ui.OverlayPage()->CoinsFrame();
    ASSERT_NE(coins, nullptr);
    const Bounds frame = PictureBounds(*coins, image.height);
    EXPECT_GT(Count(image, frame, Gold), 400) << "the coin icon";
    EXPECT_GT(Count(image, frame, Bright), 30) << "the count";
}

TEST_F(PageDrawingTest, TheGameplayPageDrawsItsCountJoystickAndProgress) {
    PageSprites::FillGameplayPage(_run);
    UserInterface::Gameplay::GameplayPage& page = *_ui.GameplayPage();
    page.SurvivorsCountText()->SetText("4/5");
    page.TaskProgressBar()->SetFillAmount(0.6f);
    page.TaskProgressBar()->GetGameObject().SetActive(true);
    _run.runtime.Step();
    const Engine::RgbaImage image = Draw("gameplay");
    ASSERT_GT(image.width, 0);
    // Images and text share one vertex stream; no mask on this page breaks it.
    EXPECT_EQ(Renderer()->LastDrawCalls(), 1);
    EXPECT_GT(Count(image, PictureBounds(*page.SurvivorsCountText(), image.height), Bright), 200);
    const Bounds joystick = PictureBounds(*page.MoveJoystick(), image.height);
    // The background's red is about 18, so a limit of 60 picks up whatever the joystick draws, in
    // any light colour.
    EXPECT_GT(Count(image, joystick, [](int r, int, int) { return r > 60; }), 2000)
        << "the ring and the knob";
    // The progress ring fills clockwise from the top: at 0.6 its right side is green, its
    // upper left (past 0.75 of the turn) still dark.
    const Bounds ring = PictureBounds(*page.TaskProgressBar(), image.height);
    // The sampling radius is 0.42 of the side, a little inside the rectangle's edge at 0.5, where
    // the ring's band runs.
    const float side = float(ring.x1 - ring.x0), cx = float(ring.x0 + ring.x1) / 2,
                cy = float(ring.y0 + ring.y1) / 2, r = 0.42f * side;
    // A patch of 6 x 6 = 36 pixels, of which more than 10 must be green for the point to count as
    // filled.
    auto around = [](float x, float y) { return Bounds{int(x) - 3, int(y) - 3, int(x) + 3, int(y) + 3}; };
    auto green = [](int red, int g, int) { return g > 200 && red < 80; };
    // Clockwise from the top, the rightmost point is 0.25 of a turn, below the fill of 0.6.
    EXPECT_GT(Count(image, around(cx + r, cy), green), 10) << "a quarter turn: filled";
    // Rows grow downwards, so subtracting from both centres goes to the upper left. 0.7071 is the
    // cosine of 45 degrees, which puts the point at 0.875 of a turn, beyond 0.6.
    EXPECT_EQ(Count(image, around(cx - r * 0.7071f, cy - r * 0.7071f), green), 0)
        << "seven eighths of a turn: not yet";
}

TEST_F(PageDrawingTest, TheFinishPageDrawsItsTitleAndTheCoinReward) {
    _ui.ShowFinishPage();
    UserInterface::Finish::FinishPage& page = *_ui.FinishPage();
    page.SetFinishType(LevelOrganization::FinishType::Win);
    page.ResultsPanel()->SetRewardText(30);
    page.Minigame()->Initialize(30, false);
    page.Minigame()->StartMinigame();
    _run.runtime.Step();
    const Engine::RgbaImage image = Draw("finish");
    ASSERT_GT(image.width, 0);
    EXPECT_GT(Count(image, PictureBounds(*page.TitleText(), image.height), Bright), 500);
    EXPECT_NE(page.ResultsPanel()->RewardText(), nullptr);
    const Bounds reward = PictureBounds(*page.ResultsPanel()->RewardText(), image.height);
    EXPECT_GT(Count(image, reward, Gold), 300) << "the inline coin after the amount";
}

TEST_F(PageDrawingTest, TheLeaderBoardRowsShowTheirRoleIconsAndThePlayersRow) {
    PageSprites::FillGameplayPage(_run);
    UserInterface::LeaderBoard& board = *_ui.GameplayPage()->LeaderBoard();
    board.Show();
    board.AddItems(3);
    _run.runtime.RunFor(1);  // the pop-up has grown
    const auto& rows = board.Items();
    // The rows are indexed up to 2 below, so a different number has to end the test here.
    ASSERT_EQ(rows.size(), 3u);
    rows[0]->SetName("Mara");
    rows[0]->SetRoleHunter(2, false);
    rows[0]->SetStatusSurvived(false);
    rows[1]->SetName("You");
    rows[1]->SetRoleSurvivor();
    rows[1]->SetStatusSurvived(true);
    rows[2]->SetName("Jonas");
    rows[2]->SetRoleSurvivor();
    rows[2]->SetStatusDied(std::chrono::duration<float>(42), false);
    _run.runtime.Step();
    const Engine::RgbaImage image = Draw("leaderboard");
    ASSERT_GT(image.width, 0);
    const Bounds player = PictureBounds(*rows[1].Get(), image.height);
    // Asks for red at more than twice green and blue: a dark (100, 30, 30) passes, while white
    // text and grey fail however bright they are.
    auto redRow = [](int r, int g, int b) { return r > 70 && r > 2 * g && r > 2 * b; };
    EXPECT_GT(Count(image, player, redRow), 5000) << "the player's row";
    // The same limit from the other side. It is not zero, so a row may contain some red without
    // being taken for the player's.
    EXPECT_LT(Count(image, PictureBounds(*rows[2].Get(), image.height), redRow), 5000);
}

TEST_F(PageDrawingTest, ThePowerUpOfferShowsItsCards) {
    PageSprites::FillGameplayPage(_run);
    auto& offer = *_ui.GameplayPage()->PowerUpsScreen();
    offer.Show();
    auto cards = offer.CreatePowerUpFrames(PowerUps::PowerUpsManager::Instance()->SetCount());
    ASSERT_FALSE(cards.empty());
    const auto offered = PowerUps::PowerUpsManager::Instance()->SurvivorPowerUps();
    // Stops at the shorter list, so fewer offered power-ups than cards leaves the last cards
    // unfilled instead of reading past the end.
    for (size_t i = 0; i < cards.size() && i < offered.size(); ++i)
        cards[i]->Initialize(*offered[i]);
    // Laid out now: a frame's step may already close the offer.
    cards.front()
        ->GetTransform()
        .Parent()
        ->GetGameObject()
        .GetComponent<Content::StackLayout>()
        ->Layout();
    const Engine::RgbaImage image = Draw("power_ups");
    EXPECT_GT(Count(image, PictureBounds(*cards.front(), image.height), Bright), 300)
        << "the title";
    // Only pure white counts, as a blank square would fill with it. The limit leaves room for
    // white lettering on the card.
    auto white = [](int r, int g, int b) { return r == 255 && g == 255 && b == 255; };
    EXPECT_LT(Count(image, PictureBounds(*cards.front(), image.height), white), 20000)
        << "an icon, not a blank sprite-less square";
}

TEST_F(PageDrawingTest, EveryIconDrawsAsItsPictureOnASheet) {
    // A canvas over the pages with one cell per icon, for a person to look the set over.
    Engine::GameObject& sheet = Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Sheet");
    sheet.AddComponent<Engine::UI::Canvas>().SetSortingOrder(10);
    sheet.AddComponent<Engine::UI::Image>().SetColor({0.3f, 0.32f, 0.36f, 1});
    // Each cell is a 150-pixel icon plus a 20-pixel gap, six to a row, so the last icon of a row
    // ends at 20 + 5 * 170 + 150 = 1020.
    constexpr float Cell = 170;
    const auto& table = Content::Icons::IconTable();
    std::vector<Engine::UI::Image*> cells;
    for (size_t i = 0; i < table.size(); ++i) {
        auto& object = Engine::GameObject::CreateWith<Engine::UI::RectTransform>(
            std::string(table[i].name), &sheet.GetTransform());
        auto& rect = *object.GetTransformAs<Engine::UI::RectTransform>();
        // With anchors and pivot at the top left, positions are offsets from that corner and go
        // negative downwards. Icon 8 is in column 2, row 1, and so stands at (360, -190).
        rect.SetAnchors({0, 1}, {0, 1});
        rect.SetPivot({0, 1});
        rect.SetSizeDelta({Cell - 20, Cell - 20});
        rect.SetAnchoredPosition({20 + Cell * float(i % 6), -20 - Cell * float(i / 6)});
        auto& image = object.AddComponent<Engine::UI::Image>();
        image.SetSprite(std::string(table[i].name));
        image.SetPreserveAspect(true);
        cells.push_back(&image);
    }
    const Engine::RgbaImage image = Draw("icon_sheet");
    ASSERT_GT(image.width, 0);
    auto magenta = [](int r, int g, int b) { return r > 200 && g < 40 && b > 200; };
    // 77, 82 and 92 are the sheet's own colour in bytes (0.3, 0.32 and 0.36 of 255). A pixel
    // counts as painted when its channels differ from it by more than 30 in total.
    auto painted = [](int r, int g, int b) {
        return std::abs(r - 77) + std::abs(g - 82) + std::abs(b - 92) > 30;
    };
    for (Engine::UI::Image* cell : cells) {
        const Bounds b = PictureBounds(*cell, image.height);
        // Both counts are needed: an icon that drew nothing would have no magenta either, and only
        // the second one notices it.
        EXPECT_EQ(Count(image, b, magenta), 0) << cell->SpriteName() << " drew the checker";
        EXPECT_GT(Count(image, b, painted), 300) << cell->SpriteName();
    }
}

TEST_F(PageDrawingTest, TheBloodScreenReddensTheEdgesAndLeavesTheMiddleClear) {
    PageSprites::FillGameplayPage(_run);
    Engine::UI::Image& blood = *_ui.GameplayPage()->BloodScreen();
    blood.SetColor({0.5f, 0, 0, 0.9f});  // as a hit leaves it
    _run.runtime.Step();
    const Engine::RgbaImage image = Draw("hurt");
    ASSERT_GT(image.width, 0);
    auto red = [](int r, int g, int b) { return r > 60 && g < 30 && b < 30; };
    const int w = image.width, h = image.height;
    // The strip is 60 wide and a third of the height tall, and more than half of it must be red:
    // at a height of 720, over 7200 of 14400 pixels.
    EXPECT_GT(Count(image, {0, h / 3, 60, 2 * h / 3}, red), 60 * h / 3 / 2) << "the left edge";
    // Not one red pixel is allowed in the central 200 x 200 square.
    EXPECT_EQ(Count(image, {w / 2 - 100, h / 2 - 100, w / 2 + 100, h / 2 + 100}, red), 0)
        << "the middle, where the player looks";
}

}  // namespace
