// Text laid out over the interface font: wrapping, alignment, inline sprites, colour runs,
// and the glyph atlas under it.

#include "engine/graphics/text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/graphics/font_utf8.h"
#include "engine/graphics/glyph_atlas.h"

namespace {

using namespace Engine;
using UI::ParseRichText;
using UI::TextAlignment;

// Builds the atlas on first use and shares it between the tests, so glyphs made by one test may
// already be present in the next. If creation fails the pointer stays null and each later call
// throws again, which fails the calling test with the reason.
GlyphAtlas& Atlas() {
    static std::string error;
    static std::unique_ptr<GlyphAtlas> atlas = GlyphAtlas::Create(error);
    if (!atlas) throw std::runtime_error("no interface font: " + error);
    return *atlas;
}

// The text goes through the rich text parser first, so tags in it act as markup and are not laid
// out as letters.
TextLayout Lay(std::string_view text, TextLayoutSettings settings) {
    return LayOutText(Atlas(), ParseRichText(text), settings);
}

// Measures with wrapping off, so text without a line break gives one line. The wrapping tests
// derive their boxes from it instead of fixed numbers that would depend on the font.
float WidthOf(std::string_view text, float size = 20) {
    TextLayout one = Lay(text, {.fontSize = size, .wrap = false});
    return one.lines.at(0).width;
}

TEST(TextLayout, WrapsAtTheSpaceThatOverflowsAndMeasuresEachLine) {
    // Wide enough for either half with 2 pixels to spare. The assertion below makes sure that a
    // third word cannot fit, so the break can fall in one place only.
    const float box = std::max(WidthOf("Hide from"), WidthOf("the hunter")) + 2;
    ASSERT_LT(box, WidthOf("Hide from the"));
    TextLayout layout =
        Lay("Hide from the hunter",
            {.box = {box, 200}, .fontSize = 20, .alignment = TextAlignment::TopLeft});
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(layout.lines[0].text, U"Hide from") << "the space it broke at is dropped";
    EXPECT_EQ(layout.lines[1].text, U"the hunter");
    EXPECT_FLOAT_EQ(layout.lines[0].width, WidthOf("Hide from"));
    EXPECT_FLOAT_EQ(layout.lines[1].width, WidthOf("the hunter"));
    EXPECT_LE(layout.lines[0].width, box);
    const LineMetrics m = Atlas().Metrics(FontStyle::Regular, 20);
    // The first line has the larger baseline, since y grows upwards from the bottom of the box.
    EXPECT_FLOAT_EQ(layout.lines[0].baseline - layout.lines[1].baseline, m.lineHeight);
}

TEST(TextLayout, BreaksAWordWiderThanTheBoxAndHonoursLineBreaks) {
    // Three letters fit and a fourth does not, so seven split into 3, 3 and 1. The line break then
    // starts a fourth line, although "W" leaves room for more.
    const float box = WidthOf("WWW") + 1;
    TextLayout layout = Lay("WWWWWWW\nab", {.box = {box, 100}, .fontSize = 20});
    ASSERT_EQ(layout.lines.size(), 4u);
    EXPECT_EQ(layout.lines[0].text, U"WWW");
    EXPECT_EQ(layout.lines[2].text, U"W");
    EXPECT_EQ(layout.lines[3].text, U"ab");
    for (const LaidLine& line : layout.lines) EXPECT_LE(line.width, box);
}

// Zero-width marks never overflow the box, so they stay on the line of their letter, and the
// width kept as the line grows still wraps the word after them.
TEST(TextLayout, ALongRunOfZeroWidthMarksStaysOnItsLine) {
    std::string text = "e";
    for (int i = 0; i < 3000; ++i) text += "\xCC\x81";  // U+0301, a combining acute accent
    text += " word";
    // One pixel too narrow for the letter and the word together, so the word must wrap. Marks
    // counted with any width would overflow long before it.
    const float box = WidthOf("e word") - 1;
    TextLayout layout = Lay(text, {.box = {box, 100}, .fontSize = 20});
    ASSERT_EQ(layout.lines.size(), 2u);
    // All 3001 code points stay in the line's text, the marks included.
    EXPECT_EQ(layout.lines[0].text, U"e" + std::u32string(3000, U'\u0301'));
    EXPECT_EQ(layout.lines[1].text, U"word");
}

// The expected place of one line for an alignment, as fractions and a row so that the test can
// compute it from the measured width.
struct AlignCase {
    TextAlignment alignment;
    float leftFraction;  // of the free width
    int vertical;        // 0 top, 1 middle, 2 bottom
};

class TextAlignmentTest : public testing::TestWithParam<AlignCase> {};

TEST_P(TextAlignmentTest, PlacesTheLineInTheBox) {
    const AlignCase& c = GetParam();
    const Vector2 box{300, 100};
    TextLayout layout = Lay("Timer", {.box = box, .fontSize = 24, .alignment = c.alignment});
    ASSERT_EQ(layout.lines.size(), 1u);
    const LaidLine& line = layout.lines[0];
    // A fraction of 0 puts the line at the left edge, 0.5 halves the free width and 1 pushes the
    // line against the right edge.
    EXPECT_NEAR(line.left, (box.x - line.width) * c.leftFraction, 1e-3f);
    const LineMetrics m = Atlas().Metrics(FontStyle::Regular, 24);
    // The descender counts as a positive distance below the baseline. With an ascender of 20 and a
    // descender of 5, a box 100 high gives baselines of 80 at the top, 5 at the bottom and 125 / 2
    // - 20 = 42.5 in the middle, where the line spans 37.5 to 62.5.
    const float expected = c.vertical == 0   ? box.y - m.ascender
                           : c.vertical == 2 ? m.descender
                                             : (box.y + m.ascender + m.descender) / 2 - m.ascender;
    EXPECT_NEAR(line.baseline, expected, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(All, TextAlignmentTest,
                         testing::Values(AlignCase{TextAlignment::TopLeft, 0, 0},
                                         AlignCase{TextAlignment::Top, 0.5f, 0},
                                         AlignCase{TextAlignment::Right, 1, 1},
                                         AlignCase{TextAlignment::Center, 0.5f, 1},
                                         AlignCase{TextAlignment::BottomLeft, 0, 2},
                                         AlignCase{TextAlignment::BottomRight, 1, 2}));

TEST(TextLayout, AnInlineSpriteAdvancesThePenByItsWidth) {
    // The callback gives width over height, so sprite 0 is 2 * 20 = 40 wide at this font size.
    TextLayoutSettings settings{.fontSize = 20, .wrap = false, .spriteAspect = [](int index) {
                                    return index == 0 ? 2.0f : 1.0f;
                                }};
    TextLayout with = Lay("7<sprite=0>7", settings);
    ASSERT_EQ(with.quads.size(), 3u);
    const LaidQuad& icon = with.quads[1];
    EXPECT_EQ(icon.spriteIndex, 0);
    EXPECT_FLOAT_EQ(icon.max.x - icon.min.x, 40);
    EXPECT_FLOAT_EQ(icon.max.y - icon.min.y, 20) << "one em high";
    const float digit = Atlas().Glyph(FontStyle::Regular, 20, U'7').advance;
    EXPECT_FLOAT_EQ(with.lines[0].width, 2 * digit + 40);
    // Both digits are the same glyph with the same side bearing, so the distance between their
    // left edges is exactly the pen's advance.
    EXPECT_FLOAT_EQ(with.quads[2].min.x - with.quads[0].min.x, digit + 40);
    // The sprite leaves one placeholder, U+FFFC, in the line's text, which keeps its position
    // among the characters.
    EXPECT_EQ(with.lines[0].text, U"7\uFFFC7");
}

TEST(TextLayout, ColourRunsColourTheirGlyphsAndSizeRunsScaleThem) {
    const Color base{0.2f, 0.3f, 0.4f, 0.5f};
    TextLayout layout = Lay("<color=#FF0000>ab</color>cd<size=40>e</size>",
                            {.fontSize = 20, .color = base, .wrap = false});
    ASSERT_EQ(layout.quads.size(), 5u);
    // The tag names red, green and blue only, so the alpha of 0.5 comes from the base colour.
    EXPECT_EQ(layout.quads[0].color, (Color{1, 0, 0, 0.5f})) << "the label's alpha stays";
    EXPECT_EQ(layout.quads[1].color, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(layout.quads[2].color, base);
    EXPECT_EQ(layout.quads[3].color, base);
    const float eAt20 = Atlas().Glyph(FontStyle::Regular, 20, U'e').size.y;
    // The tolerance of 2.5 pixels is there because the glyph at 40 need not be exactly twice the
    // height of the one at 20.
    EXPECT_NEAR(layout.quads[4].max.y - layout.quads[4].min.y, 2 * eAt20, 2.5f);
}

TEST(TextLayout, ItalicGlyphsLeanAboutTheBaseline) {
    // Pairs an upright and a slanted copy of each letter: l has no part below the baseline and p
    // has a tail, so the two show both directions of the lean.
    TextLayout layout = Lay("l<i>l</i>p<i>p</i>", {.fontSize = 30, .wrap = false});
    ASSERT_EQ(layout.quads.size(), 4u);
    EXPECT_EQ(layout.quads[0].shearTop, 0);
    EXPECT_GT(layout.quads[1].shearTop, 3) << "the top of an italic l leans right";
    EXPECT_NEAR(layout.quads[1].shearBottom, 0, 0.5f) << "its foot stays on the baseline";
    EXPECT_LT(layout.quads[3].shearBottom, 0) << "a descender leans the other way below it";
}

TEST(TextLayout, TheSameTextTwiceGivesTheSameQuads) {
    TextLayoutSettings settings{.box = {120, 60}, .fontSize = 18};
    TextLayout first = Lay("<b>3</b>/5 tasks <sprite=0>", settings);
    TextLayout second = Lay("<b>3</b>/5 tasks <sprite=0>", settings);
    // Asserted before the loop, which indexes both lists by the first one's size.
    ASSERT_EQ(first.quads.size(), second.quads.size());
    for (size_t i = 0; i < first.quads.size(); ++i) {
        EXPECT_EQ(first.quads[i].min, second.quads[i].min);
        EXPECT_EQ(first.quads[i].max, second.quads[i].max);
        // Equal texture coordinates show that the second layout reuses the glyphs already in the
        // atlas and does not pack them again.
        EXPECT_EQ(first.quads[i].uvMin, second.quads[i].uvMin);
    }
}

TEST(GlyphAtlas, AGlyphsMetricsAreThoseOfALetter) {
    const AtlasGlyph a = Atlas().Glyph(FontStyle::Regular, 32, U'H');
    EXPECT_FALSE(a.replaced);
    EXPECT_GT(a.size.y, 16);  // a capital at 32 px stands about 23 px
    EXPECT_LT(a.size.y, 32);
    EXPECT_NEAR(a.offset.y, 0, 1) << "H sits on the baseline";
    EXPECT_GT(a.advance, a.size.x);
    EXPECT_LT(a.advance, 32);
    EXPECT_GT(a.uvMax.x, a.uvMin.x);
    EXPECT_GT(a.uvMax.y, a.uvMin.y);
    // Its texels are in the atlas: the middle of the crossbar is covered.
    const int x = int((a.uvMin.x + a.uvMax.x) / 2 * GlyphAtlas::Side);
    const int y = int((a.uvMin.y + a.uvMax.y) / 2 * GlyphAtlas::Side);
    // Pixels holds one coverage value per texel in rows of Side, so the index is y * Side + x.
    EXPECT_GT(Atlas().Pixels()[size_t(y) * GlyphAtlas::Side + size_t(x)], 128);
    const AtlasGlyph p = Atlas().Glyph(FontStyle::Regular, 32, U'p');
    EXPECT_LT(p.offset.y, -3) << "p hangs below the baseline";
    const AtlasGlyph bold = Atlas().Glyph(FontStyle::Bold, 32, U'H');
    EXPECT_GT(bold.advance, a.advance);
}

TEST(GlyphAtlas, KernsPairsTheFontKerns) {
    const AtlasGlyph a = Atlas().Glyph(FontStyle::Regular, 40, U'A');
    const AtlasGlyph v = Atlas().Glyph(FontStyle::Regular, 40, U'V');
    const AtlasGlyph h = Atlas().Glyph(FontStyle::Regular, 40, U'H');
    // Negative kerning draws A and V together, while two upright stems need none. The call takes
    // the glyphs themselves, so both have to be fetched at the size given.
    EXPECT_LT(Atlas().Kerning(FontStyle::Regular, 40, a, v), -0.5f);
    EXPECT_FLOAT_EQ(Atlas().Kerning(FontStyle::Regular, 40, h, h), 0);
}

TEST(GlyphAtlas, ACodePointTheFontLacksGivesTheReplacementGlyph) {
    const AtlasGlyph missing = Atlas().Glyph(FontStyle::Regular, 24, U'\u4E00');
    const AtlasGlyph replacement = Atlas().Glyph(FontStyle::Regular, 24, ReplacementCharacter);
    // The flag tells a substitution from a direct request: asking for the replacement character
    // itself yields the same glyph with the flag unset.
    EXPECT_TRUE(missing.replaced);
    EXPECT_FALSE(replacement.replaced);
    EXPECT_EQ(missing.glyphIndex, replacement.glyphIndex);
    EXPECT_GT(missing.size.x, 0) << "drawn, not dropped";
}

TEST(GlyphAtlas, AMissingFontFileIsAClearError) {
    std::string error;
    EXPECT_EQ(GlyphAtlas::Create("/no/such/font.ttf", "/no/such/bold.ttf", error), nullptr);
    EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos) << error;
    // The same error string is reused, so the second path can be found in it only if this call
    // wrote its own message.
    EXPECT_EQ(GlyphAtlas::Create("/etc/hostname", "/etc/hostname", error), nullptr);
    EXPECT_NE(error.find("/etc/hostname"), std::string::npos) << error;
}

// The bytes come from literals that end at the first NUL, so a case containing one would need an
// explicit length.
struct Utf8Case {
    std::string bytes;
    std::u32string expected;
};

class DecodeUtf8Test : public testing::TestWithParam<Utf8Case> {};

TEST_P(DecodeUtf8Test, DecodesOrReplaces) {
    EXPECT_EQ(DecodeUtf8(GetParam().bytes), GetParam().expected);
}

// In the first case C3 AB decodes to (3 << 6) + 0x2B = 0xEB, and the longer sequences take three
// and four bytes. In the overlong, surrogate and out-of-range cases each byte gives its own
// U+FFFD, so four bad bytes yield four. Decoding resumes right after a bad byte, which keeps the z
// and x that follow.
INSTANTIATE_TEST_SUITE_P(
    All, DecodeUtf8Test,
    testing::Values(Utf8Case{"Zo\xC3\xAB \xE2\x82\xAC\xF0\x9F\x92\x80",
                             U"Zo\u00EB \u20AC\U0001F480"},
                    Utf8Case{"a\x80z", U"a\uFFFDz"},                  // stray continuation byte
                    Utf8Case{"\xC3", U"\uFFFD"},                      // cut short
                    Utf8Case{"\xC0\xAFx", U"\uFFFD\uFFFDx"},          // overlong
                    Utf8Case{"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
                    Utf8Case{"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"}));  // past U+10FFFF

}  // namespace
