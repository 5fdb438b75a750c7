// The interface renderer's pixels: images where their rectangles are, in their colours, fills,
// canvas-group fading, masks, text inside its rectangle, inline and missing sprites, and the
// world's labels readable on light and dark.

#include "engine/graphics/ui_renderer.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/graphics/icon_library.h"
#include "engine/graphics/shader_program.h"
#include "engine/input/screen.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/sprite_registry.h"
#include "gl_test_context.h"
#include "tests/engine/ui/ui_test_util.h"

namespace {

using namespace Engine;
using namespace Engine::UI;

// Canvas and picture share this size, so a rectangle's canvas units are also its pixel numbers.
constexpr int Side = 64;

// Makes the one interface renderer on the first call, so a context must already be current then.
// On failure each call reports the stored reason again and returns null, which callers have to
// check.
UiRenderer* Renderer() {
    static std::string error;
    // Kept to the end, as the context is.
    static UiRenderer* renderer = UiRenderer::Create(error).release();
    EXPECT_NE(renderer, nullptr) << error;
    return renderer;
}

class UiRendererTest : public testing::Test, public UiTest::UiFixture {
protected:
    // The canvas comes from the base fixture and exists before this body runs, so it must be
    // refreshed once the screen size is set, or it would keep the layout of the old size.
    UiRendererTest() {
        Screen::SetSize(Side, Side);
        canvas->Refresh();
    }

    // Draws the canvas over white and reads it back; (x, y) of PixelAt(x, Side - 1 - y) is
    // screen pixel (x, y).
    RgbaImage Draw(Color background = Color::White()) {
        OffscreenGlContext* context = GlTest::Context(Side, Side);
        // The order matters: the context is made current above before the first Renderer() call
        // can create anything. If either is missing the result is an empty image, whose width of 0
        // the tests can check.
        if (!context || !Renderer()) return {};
        glClearColor(background.r, background.g, background.b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        Renderer()->Draw(Side, Side);
        // Errors are taken before the pixels are read, so any reported here belong to the clear
        // and the draw.
        EXPECT_EQ(TakeGlErrors("interface draw"), "");
        return context->ReadPixels();
    }

    // Gives the colour as an array, so one EXPECT_EQ compares all three channels and prints them
    // on failure.
    static std::array<int, 3> At(const RgbaImage& image, int x, int y) {
        const uint8_t* p = image.PixelAt(x, Side - 1 - y);
        return {p[0], p[1], p[2]};
    }
};

constexpr std::array<int, 3> White{255, 255, 255};
constexpr std::array<int, 3> Red{255, 0, 0};

// The box covers x from 10 up to but not including 40, and y from 20 up to 36. The points tested
// are its first and last pixels and the first ones beyond each side, so an edge off by one fails.
TEST_F(UiRendererTest, AnImageColoursItsRectangleAndNothingElse) {
    UiTest::MakeImage("Box", Root(), {10, 20}, {30, 16}).SetColor(Color::Red());
    const RgbaImage image = Draw();
    ASSERT_EQ(image.width, Side);
    EXPECT_EQ(At(image, 10, 20), Red);
    EXPECT_EQ(At(image, 39, 35), Red);
    EXPECT_EQ(At(image, 9, 25), White);
    EXPECT_EQ(At(image, 40, 25), White);
    EXPECT_EQ(At(image, 20, 36), White);
    // One image must cost one draw call; the empty root adds none.
    EXPECT_EQ(Renderer()->LastDrawCalls(), 1);
}

// One way of filling, with a point that must be coloured at half fill and one that must not. The
// origin's meaning depends on the method: 1 is the right for Horizontal and the top for Vertical,
// while the top is 2 for Radial360.
struct FillCase {
    const char* name;
    FillMethod method;
    int origin;
    Vector2 filled;  // screen pixels inside the 64 x 64 image
    Vector2 empty;
};

// Adds the parameter through WithParamInterface, as the fixture already derives from testing::Test
// and TestWithParam would bring that base in twice.
class UiFillTest : public UiRendererTest, public testing::WithParamInterface<FillCase> {};

TEST_P(UiFillTest, HalfAFillColoursHalfTheImage) {
    const FillCase& c = GetParam();
    Image& image = UiTest::MakeImage("Bar", Root(), {0, 0}, {Side, Side});
    image.SetColor(Color::Red());
    image.SetType(ImageType::Filled);
    image.SetFillMethod(c.method);
    image.SetFillOrigin(c.origin);
    // From the left, half of 64 fills columns 0 to 31, so x = 10 is red and x = 54 stays white.
    // The points keep well away from the boundary, where blending could change the colour.
    image.SetFillAmount(0.5f);
    const RgbaImage pixels = Draw();
    EXPECT_EQ(At(pixels, int(c.filled.x), int(c.filled.y)), Red);
    EXPECT_EQ(At(pixels, int(c.empty.x), int(c.empty.y)), White);
}

INSTANTIATE_TEST_SUITE_P(
    Methods, UiFillTest,
    testing::Values(FillCase{"FromLeft", FillMethod::Horizontal, 0, {10, 32}, {54, 32}},
                    FillCase{"FromRight", FillMethod::Horizontal, 1, {54, 32}, {10, 32}},
                    FillCase{"FromBottom", FillMethod::Vertical, 0, {32, 10}, {32, 54}},
                    FillCase{"FromTop", FillMethod::Vertical, 1, {32, 54}, {32, 10}},
                    // Clockwise from the bottom: half a turn covers the left half.
                    FillCase{"RadialFromBottom", FillMethod::Radial360, 0, {10, 40}, {54, 40}},
                    FillCase{"RadialFromTop", FillMethod::Radial360, 2, {54, 20}, {10, 20}}),
    [](const testing::TestParamInfo<FillCase>& info) { return info.param.name; });

// Both children are opaque themselves, so any fading comes from their groups. Black at half alpha
// over white gives 0.5 * 255, about 128.
TEST_F(UiRendererTest, ACanvasGroupAtAlphaZeroHidesItsChildrenAndHalfwayBlends) {
    RectTransform& hidden = UiTest::MakeRect("Hidden", Root(), {0, 0}, {32, 64});
    hidden.GetGameObject().AddComponent<CanvasGroup>().SetAlpha(0);
    UiTest::MakeImage("Child", &hidden, {0, 0}, {32, 64}).SetColor(Color::Red());
    RectTransform& faded = UiTest::MakeRect("Faded", Root(), {32, 0}, {32, 64});
    faded.GetGameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    UiTest::MakeImage("Child", &faded, {0, 0}, {32, 64}).SetColor(Color::Black());
    const RgbaImage image = Draw();
    EXPECT_EQ(At(image, 16, 32), White);
    const auto half = At(image, 48, 32);
    EXPECT_NEAR(half[0], 128, 2);
}

// Positions are relative to the parent: the content at (-8, -8) in a viewport at (8, 8) covers
// screen pixels 0 to 55, and the mask keeps 8 to 31. Both white points lie within the content, so
// only the clip can have cleared them.
TEST_F(UiRendererTest, ARectMaskClipsWhatLiesUnderIt) {
    RectTransform& viewport = UiTest::MakeRect("Viewport", Root(), {8, 8}, {24, 24});
    viewport.GetGameObject().AddComponent<RectMask>();
    UiTest::MakeImage("Content", &viewport, {-8, -8}, {56, 56}).SetColor(Color::Red());
    // Outside the viewport and drawn after it, so it would vanish if the mask's clip were still
    // set.
    UiTest::MakeImage("After", Root(), {40, 40}, {8, 8}).SetColor(Color::Blue());
    const RgbaImage image = Draw();
    EXPECT_EQ(At(image, 8, 8), Red);
    EXPECT_EQ(At(image, 31, 31), Red);
    EXPECT_EQ(At(image, 4, 4), White);
    EXPECT_EQ(At(image, 36, 20), White);
    EXPECT_EQ(At(image, 44, 44), (std::array<int, 3>{0, 0, 255})) << "the clip ends with the mask";
}

TEST_F(UiRendererTest, TextDrawsDarkPixelsInsideItsRectangleAndNoneOutside) {
    Text& text = UiTest::MakeText("Label", Root(), {4, 20}, {56, 24});
    text.SetText("Hello");
    text.SetFontSize(18);
    text.SetColor(Color::Black());
    const RgbaImage image = Draw();
    // Stops here if nothing was drawn, since the loop below reads every pixel and an empty image
    // has none.
    ASSERT_EQ(image.width, Side);
    int inside = 0, outside = 0;
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            // Letter edges are blended with the white background, so a pixel counts as dark only
            // below half brightness.
            const bool dark = At(image, x, y)[0] < 128;
            const bool in = x >= 4 && x < 60 && y >= 20 && y < 44;
            (in ? inside : outside) += dark;
        }
    }
    EXPECT_GT(inside, 40);
    EXPECT_EQ(outside, 0);
}

TEST_F(UiRendererTest, InlineSpritesDrawTheirPictureAndUnknownSpritesTheChecker) {
    // Shapes are given in fractions of the picture, so this rectangle from (0, 0) to (1, 1) paints
    // all 16 x 16 pixels.
    IconLibrary::Get().Paint("dot", 16, 16, [](IconCanvas& c) {
        c.RoundedRect({0, 0}, {1, 1}, 0, Color::Green());
    });
    // The tag's number 0 is looked up under icons/0, and the sprite then names the painted
    // picture, so both names must agree with what is used here.
    SpriteRegistry::Get().Register("icons/0", {.size = {16, 16}, .texture = "dot"});
    Text& text = UiTest::MakeText("Amount", Root(), {0, 32}, {64, 32});
    text.SetText("<sprite=0>");
    text.SetFontSize(24);
    UiTest::MakeImage("Unknown", Root(), {0, 0}, {64, 32}).SetSprite("no_such_sprite");
    const RgbaImage image = Draw();
    // The text's rectangle spans rows 32 to 63, so its middle is near (32, 48) and this point
    // falls within a centred icon.
    EXPECT_EQ(At(image, 32, 46), (std::array<int, 3>{0, 255, 0})) << "the icon, centred";
    int magenta = 0;
    for (int x = 0; x < Side; ++x) {
        const auto p = At(image, x, 12);  // mid-way up a row of squares
        magenta += p[0] > 200 && p[1] < 60 && p[2] > 200;
    }
    // Both bounds are needed: some magenta shows that the checker was drawn, and fewer than 56 of
    // the 64 columns shows that it is a pattern and not a flat fill.
    EXPECT_GT(magenta, 8) << "the checker's squares";
    EXPECT_LT(magenta, Side - 8);
}

// The inventory gives a text's ink, not its rectangle, in pixels from the top left.
TEST_F(UiRendererTest, TheInventoryListsATextByItsInkAndAnImageByItsBoxFromTheTop) {
    Text& text = UiTest::MakeText("Label", Root(), {4, 20}, {56, 24});
    text.SetText("Hi");
    text.SetFontSize(18);
    UiTest::MakeImage("Box", Root(), {10, 40}, {20, 10}).SetColor(Color::Red());
    // Covers the whole canvas with alpha 0, so it must not be listed although it has a rectangle.
    UiTest::MakeImage("Clear", Root(), {0, 0}, {64, 64}).SetColor({1, 1, 1, 0});
    // Inventory is called without a Draw before it, so the context and the renderer are made here,
    // in that order.
    ASSERT_TRUE(GlTest::Context(Side, Side) && Renderer());
    const std::vector<HudEntry> entries = Renderer()->Inventory({}, Side);
    ASSERT_EQ(entries.size(), 2u) << "the see-through image is not shown";
    const HudEntry& label = entries[0];
    EXPECT_EQ(label.kind, "text");
    EXPECT_EQ(label.text, "Hi");
    EXPECT_GT(label.topLeft.x, 4 + 10) << "centred: the ink starts well inside the rectangle";
    EXPECT_LT(label.size.x, 40);
    // The rectangle's rows 20 to 44 from the bottom become 64 - 44 = 20 to 64 - 20 = 44 from the
    // top, and the ink must stay within them.
    EXPECT_GE(label.topLeft.y, float(Side - 44));
    EXPECT_LE(label.topLeft.y + label.size.y, float(Side - 20));
    const HudEntry& box = entries[1];
    EXPECT_EQ(box.kind, "image");
    // The box's upper edge is at 40 + 10 = 50 from the bottom, which is 14 from the top.
    EXPECT_EQ(box.topLeft, Vector2(10, float(Side - 50)));
    EXPECT_EQ(box.size, Vector2(20, 10));
}

// Two names at one place: the nearer keeps it, the farther stacks over it; neither covers the
// interface's text, and one with no room left goes.
TEST_F(UiRendererTest, ArrangedLabelsNeverCoverEachOtherNorTheInterfacesText) {
    UiTest::MakeText("Title", Root(), {0, 0}, {64, 12}).SetText("Top");
    ASSERT_TRUE(GlTest::Context(Side, Side) && Renderer());
    // Listed far before near, the order in which the scene renderer collects labels, while the
    // nearer one must still be placed first.
    std::vector<ScreenLabel> labels{
        {.text = "Far", .position = {32, 30}, .pixelHeight = 10, .distance = 9},
        {.text = "Near", .position = {32, 30}, .pixelHeight = 10, .distance = 3}};
    // Changes the labels in place: it may move or remove them, but those that stay keep their
    // order, so index 1 is still the nearer one.
    Renderer()->ArrangeLabels(labels, Side, Side);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[1].text, "Near");
    EXPECT_EQ(labels[1].position, Vector2(32, 30)) << "the nearer keeps its place";
    EXPECT_GT(labels[0].position.y, 30) << "the farther stacks over it";
    const std::vector<HudEntry> entries = Renderer()->Inventory(labels, Side);
    for (size_t i = 0; i < entries.size(); ++i) {
        // Starting at i + 1 compares each pair once and no entry with itself. The list holds the
        // title as well as both labels, so overlaps with the interface's text are caught too.
        for (size_t j = i + 1; j < entries.size(); ++j) {
            EXPECT_FALSE(Overlap(entries[i], entries[j])) << entries[i].text << " " << entries[j].text;
        }
    }
}

TEST_F(UiRendererTest, ALabelOverTheSideIsMovedInWholeAndOneOffTheViewGoes) {
    ASSERT_TRUE(GlTest::Context(Side, Side) && Renderer());
    std::vector<ScreenLabel> labels{
        {.text = "Edge", .position = {Side - 2, 30}, .pixelHeight = 10, .distance = 4},
        {.text = "Gone", .position = {Side + 20, 30}, .pixelHeight = 10, .distance = 4}};
    Renderer()->ArrangeLabels(labels, Side, Side);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, "Edge");
    const std::vector<HudEntry> entries = Renderer()->Inventory(labels, Side);
    ASSERT_EQ(entries.size(), 1u);
    // The small allowance is for rounding in the text's measured width.
    EXPECT_LE(entries[0].topLeft.x + entries[0].size.x, float(Side) + 0.01f) << "all of it in view";
}

TEST_F(UiRendererTest, WorldLabelsReadOnLightAndOnDark) {
    for (Color background : {Color::White(), Color::Black()}) {
        OffscreenGlContext* context = GlTest::Context(Side, Side);
        ASSERT_NE(context, nullptr);
        glClearColor(background.r, background.g, background.b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // Labels are drawn by a call of their own, so this test clears and reads back by itself
        // instead of going through Draw.
        Renderer()->DrawLabels(
            {ScreenLabel{
                .text = "Bob", .position = {32, 32}, .pixelHeight = 20, .color = Color::White()}},
            Side, Side);
        EXPECT_EQ(TakeGlErrors("labels"), "");
        const RgbaImage image = context->ReadPixels();
        int dark = 0, bright = 0;
        for (int y = 16; y < 48; ++y) {
            for (int x = 0; x < Side; ++x) {
                dark += At(image, x, y)[0] < 60;
                bright += At(image, x, y)[0] > 200;
            }
        }
        // White text is the hard case on a white background, where dark pixels can only come from
        // the outline. On black the next check is the telling one, as the background there is dark
        // anyway.
        EXPECT_GT(dark, 30) << "the outline";
        EXPECT_GT(bright, 30) << "the letters";
        EXPECT_EQ(At(image, 32, 2)[0], int(background.r * 255)) << "nothing far from the label";
    }
}

// The content spans columns 0 to 63 and the viewport 16 to 47. Both white points are inside the
// content, and no RectMask is added, so the cut has to come from the ScrollRect.
TEST_F(UiRendererTest, AScrollViewCutsItsContentToTheViewportWithoutAMask) {
    RectTransform& viewport = UiTest::MakeRect("Viewport", Root(), {16, 16}, {32, 32});
    RectTransform& content = UiTest::MakeRect("Content", &viewport, {-16, 0}, {64, 32});
    content.GetGameObject().AddComponent<Image>().SetColor(Color::Red());
    // The content is a child of the viewport, but the scroll view must also be told which child it
    // moves.
    viewport.GetGameObject().AddComponent<ScrollRect>().SetContent(&content);
    const RgbaImage image = Draw();
    EXPECT_EQ(At(image, 20, 30), Red);
    EXPECT_EQ(At(image, 8, 30), White) << "content left of the viewport";
    EXPECT_EQ(At(image, 56, 30), White) << "content right of the viewport";
}

TEST_F(UiRendererTest, AFocusedInputFieldShowsItsCaretAndItsPlaceholderWhileEmpty) {
    Image& box = UiTest::MakeImage("Field", Root(), {0, 16}, {64, 32});
    box.SetColor(Color::White());
    Text& label = UiTest::MakeText("Text", box.Rect(), {0, 0}, {64, 32});
    label.SetColor(Color::Black());
    label.SetAlignment(TextAlignment::Left);
    Text& placeholder = UiTest::MakeText("Placeholder", box.Rect(), {0, 0}, {64, 32});
    placeholder.SetText("Name");
    placeholder.SetFontSize(16);
    placeholder.SetColor(Color::Blue());
    auto& field = box.GetGameObject().AddComponent<InputField>();
    field.SetTextComponent(&label);
    field.SetPlaceholder(&placeholder);
    // Counts pixels low in both red and blue, so the black caret and text count while the blue
    // placeholder and white background do not. The columns run from x0 up to but not including x1.
    auto darkIn = [&](const RgbaImage& image, int x0, int x1) {
        int n = 0;
        for (int y = 16; y < 48; ++y) {
            for (int x = x0; x < x1; ++x) n += At(image, x, y)[0] < 100 && At(image, x, y)[2] < 100;
        }
        return n;
    };
    // Needs strong blue and little red, which leaves out white, where red is high too.
    auto blueIn = [&](const RgbaImage& image) {
        int n = 0;
        for (int y = 16; y < 48; ++y) {
            for (int x = 0; x < Side; ++x)
                n += At(image, x, y)[2] > 200 && At(image, x, y)[0] < 100;
        }
        return n;
    };
    RgbaImage idle = Draw();
    EXPECT_GT(blueIn(idle), 20) << "the placeholder while empty";
    EXPECT_EQ(darkIn(idle, 0, 6), 0) << "no caret before the edit";
    field.ActivateInputField();
    RgbaImage editing = Draw();
    // The label is aligned left, so with no text the caret stands within the first 6 columns, the
    // same ones found clear before the edit.
    EXPECT_GT(darkIn(editing, 0, 6), 20) << "the caret at the start of the empty text";
    field.SetText("Ann");
    RgbaImage typed = Draw();
    EXPECT_EQ(blueIn(typed), 0) << "the placeholder hides once there is text";
    // The whole width is compared because the caret has moved on behind the new letters.
    EXPECT_GT(darkIn(typed, 0, 64), darkIn(editing, 0, 64)) << "the text and the caret after it";
}

// The caret blinks from the moment the edit begins or the text changes, so it is on just
// then, whatever the clock read before.
TEST_F(UiRendererTest, TheCaretIsOnWhenTheEditBeginsAndAfterEachChange) {
    Image& box = UiTest::MakeImage("Field", Root(), {0, 16}, {64, 32});
    box.SetColor(Color::White());
    Text& label = UiTest::MakeText("Text", box.Rect(), {0, 0}, {64, 32});
    label.SetColor(Color::Black());
    label.SetAlignment(TextAlignment::Left);
    auto& field = box.GetGameObject().AddComponent<InputField>();
    field.SetTextComponent(&label);
    // Draws afresh on each call, so the count shows the caret as it is at the runtime's present
    // time. Red alone is enough here, as nothing blue is in the field.
    auto caretPixels = [&](int x0, int x1) {
        const RgbaImage image = Draw();
        int n = 0;
        for (int y = 16; y < 48; ++y) {
            for (int x = x0; x < x1; ++x) n += At(image, x, y)[0] < 100;
        }
        return n;
    };
    // Moves the clock into what would be the dark part of a blink, so a caret timed by the clock
    // and not from the edit would be off below.
    runtime.RunFor(0.7f);  // past half a blink of the clock
    field.ActivateInputField();
    EXPECT_GT(caretPixels(0, 6), 20) << "on as the edit begins";
    runtime.RunFor(0.6f);
    EXPECT_EQ(caretPixels(0, 6), 0) << "then it blinks";
    runtime.RunFor(0.3f);  // the clock again past half a blink
    field.SetText("A");
    // Kept before time moves on. Both counts contain the same letter A, so the caret alone can
    // make this one larger.
    const int withCaret = caretPixels(0, 64);
    runtime.RunFor(0.6f);
    EXPECT_GT(withCaret, caretPixels(0, 64)) << "back on after the change";
}

TEST_F(UiRendererTest, ASlicedImageKeepsItsBorderWhenStretchedAndARawImageShowsItsPicture) {
    // A 16 x 16 frame: a 4-pixel red rim around green.
    IconLibrary::Get().Paint("frame", 16, 16, [](IconCanvas& c) {
        // Red fills the whole picture, then green covers the fractions 0.25 to 0.75, which are
        // pixels 4 to 11, and so leaves a rim of 16 * 0.25 = 4 pixels.
        c.RoundedRect({0, 0}, {1, 1}, 0, Color::Red());
        c.RoundedRect({0.25f, 0.25f}, {0.75f, 0.75f}, 0, Color::Green());
    });
    // The border of 4 matches the painted rim, so slicing keeps exactly the red part unstretched.
    SpriteRegistry::Get().Register("frame", {.size = {16, 16}, .border = Vector4(4)});
    Image& sliced = UiTest::MakeImage("Sliced", Root(), {0, 32}, {64, 32});
    sliced.SetSprite("frame");
    sliced.SetType(ImageType::Sliced);
    RawImage& raw =
        UiTest::MakeRect("Raw", Root(), {0, 0}, {32, 32}).GetGameObject().AddComponent<RawImage>();
    raw.SetTexture("frame");
    // Half of the picture from a quarter in is its 8 x 8 green middle, enlarged to 32 x 32. Points
    // near two opposite corners are checked, as any of the rim taken in would show there first.
    raw.SetUvRect({.min = {0.25f, 0.25f}, .size = {0.5f, 0.5f}});  // the green middle only
    const RgbaImage image = Draw();
    EXPECT_EQ(At(image, 1, 48), Red) << "the rim stays 4 pixels wide";
    // Plain stretching from 16 to 64 would make the rim 4 * 4 = 16 pixels wide and column 8 red.
    // Sliced, the rim ends after column 3.
    EXPECT_EQ(At(image, 8, 48), (std::array<int, 3>{0, 255, 0}))
        << "stretched, the rim would be here";
    EXPECT_EQ(At(image, 62, 48), Red);
    EXPECT_EQ(At(image, 2, 2), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(At(image, 29, 29), (std::array<int, 3>{0, 255, 0}));
}

}  // namespace
