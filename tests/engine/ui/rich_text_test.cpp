/*
 * Checks how markup in a string becomes a list of text runs, and how a label exposes those runs.
 * Table cases send a string through ParseRichText and compare the whole result with runs put
 * together by the small builders, so a stray style or a wrongly split run fails the case. The
 * later tests go through a Text component, which needs a live Runtime before its object is
 * created.
 */
#include "engine/ui/rich_text.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

using namespace Engine;
using namespace Engine::UI;

namespace {

// The base for the styled builders: all other fields keep their defaults, so an expected run
// differs only in what a builder sets on top.
TextRun Plain(std::string text) {
    TextRun run;
    run.text = std::move(text);
    return run;
}

TextRun Icon(int index) {
    TextRun run;
    run.kind = TextRun::Kind::Sprite;
    run.spriteIndex = index;
    return run;
}

// The name becomes the suffix of the generated test's name, so it must be unique in the table and
// hold only letters, digits or underscores.
struct ParseCase {
    const char* name;
    const char* input;
    std::vector<TextRun> runs;
};

class RichTextParse : public testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParse, GivesTheExpectedRuns) {
    EXPECT_EQ(ParseRichText(GetParam().input), GetParam().runs);
}

TextRun Styled(std::string text, bool bold, bool italic) {
    TextRun run = Plain(std::move(text));
    run.bold = bold;
    run.italic = italic;
    return run;
}

TextRun Colored(std::string text, Color color) {
    TextRun run = Plain(std::move(text));
    run.hasColor = true;
    run.color = color;
    return run;
}

TextRun Sized(std::string text, float size) {
    TextRun run = Plain(std::move(text));
    run.size = size;
    return run;
}

// A tag that cannot be read stays in the text and merges with its neighbours: three malformed tags
// in a row give one plain run, not three. Nested styles add up, so the "c" inside <b><i> is bold
// and italic. Colour bytes are divided by 255, so an alpha of 80 in hex is 128 / 255.
INSTANTIATE_TEST_SUITE_P(
    Table, RichTextParse,
    testing::Values(
        ParseCase{"Empty", "", {}}, ParseCase{"PlainText", "Hello", {Plain("Hello")}},
        ParseCase{"AmountWithIcon", "120 <sprite=0>", {Plain("120 "), Icon(0)}},
        ParseCase{"IconsBetweenText", "<sprite=2>x<sprite=11>", {Icon(2), Plain("x"), Icon(11)}},
        ParseCase{"BoldAndNestedItalic",
                  "a<b>b<i>c</i></b>d",
                  {Plain("a"), Styled("b", true, false), Styled("c", true, true), Plain("d")}},
        ParseCase{"Colour",
                  "<color=#FF0000>red</color>!",
                  {Colored("red", Color{1, 0, 0, 1}), Plain("!")}},
        ParseCase{"ColourWithAlpha",
                  "<color=#00FF0080>g</color>",
                  {Colored("g", Color{0, 1, 0, 128.0f / 255.0f})}},
        ParseCase{"Size", "<size=48>big</size>", {Sized("big", 48)}},
        ParseCase{"UnknownTagIsText", "<script>x</script>", {Plain("<script>x</script>")}},
        ParseCase{"MalformedValuesAreText",
                  "<sprite=-1><color=red><size=abc>",
                  {Plain("<sprite=-1><color=red><size=abc>")}},
        ParseCase{"UnmatchedClosingTagIsText", "a</b>", {Plain("a</b>")}},
        ParseCase{"UnclosedBracketIsText", "1 < 2", {Plain("1 < 2")}},
        ParseCase{
            "SecondBracketStartsTheTag", "<<b>x</b>", {Plain("<"), Styled("x", true, false)}}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

// The space before the icon survives although the icon goes, and the unknown <x> counts as text.
TEST(RichText, PlainTextDropsTagsAndIcons) {
    EXPECT_EQ(PlainText(ParseRichText("<b>5</b>/7 <sprite=0><x>")), "5/7 <x>");
}

// Switching rich text off must re-read the text already set, since SetText is not called again. An
// empty text gives no runs at all, not one empty run.
TEST(Text, RunsFollowTheTextAndTheRichTextSwitch) {
    Runtime runtime;
    GameObject& object = GameObject::CreateWith<RectTransform>("Label");
    Text& label = object.AddComponent<Text>();
    label.SetText("3 <sprite=0>");
    // Asserted, not just expected, because the next lines index the second run.
    ASSERT_EQ(label.Runs().size(), 2u);
    EXPECT_EQ(label.Runs()[1].spriteIndex, 0);
    EXPECT_EQ(label.GlyphSpriteName(0), "icons/0");
    label.SetRichText(false);
    ASSERT_EQ(label.Runs().size(), 1u);
    EXPECT_EQ(label.Runs()[0].text, "3 <sprite=0>");
    label.SetText("");
    EXPECT_TRUE(label.Runs().empty());
}

}  // namespace

namespace {

// The label first proves that it reads tags, so the single run afterwards is due to SetLiteralText
// alone, with no call to SetRichText.
TEST(Text, ALiteralTextShowsEveryTagAsTyped) {
    Runtime runtime;
    GameObject& object = GameObject::CreateWith<RectTransform>("Name");
    Text& label = object.AddComponent<Text>();
    label.SetText("<b>5</b> <sprite=0>");
    ASSERT_EQ(label.Runs().size(), 3u) << "a rich label reads its tags: bold 5, space, icon";
    EXPECT_EQ(label.Runs()[2].kind, TextRun::Kind::Sprite);
    const std::string typed = "<color=#FF0000><b>Ann</b></color> <sprite=0>";
    label.SetLiteralText(typed);
    ASSERT_EQ(label.Runs().size(), 1u);
    EXPECT_EQ(label.Runs()[0].kind, TextRun::Kind::Text);
    EXPECT_EQ(label.Runs()[0].text, typed);
    EXPECT_FALSE(label.Runs()[0].bold);
    EXPECT_FALSE(label.Runs()[0].hasColor);
    EXPECT_EQ(label.GetText(), typed);
}

}  // namespace
