// The screenshot command's HUD file: every visible widget and name over the world with its box,
// read back as a person checking a layout would: crowded moments of both orientations show no
// two texts over each other, and the tutorial speaks to the role being played.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/desktop/screenshot.h"
#include "content/game/gameplay_page_builder.h"

using namespace Shadehold;

namespace {

// One entry of the HUD file in whole pixels, with x and y the top-left corner measured from the
// top of the picture. For an image, text holds the picture's name.
struct Box {
    std::string kind, name, text;
    int x, y, w, h;
};

class ScreenshotHudTest : public testing::Test {
protected:
    // Named after the running test, so tests do not share files. A parameterised test's name
    // contains a slash, as in ShowsNoTwoTextsOverEachOther/Level4HidePortrait, which makes two
    // nested folders and needs create_directories.
    std::filesystem::path Folder() const {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("shadehold_hud_" + std::string(info->name()));
        std::filesystem::create_directories(folder);
        return folder;
    }

    // The HUD of `level` in `mode` at `seconds`, or an empty list with a failure.
    std::vector<Box> Hud(const std::string& level, const std::string& mode, double seconds,
                         int width, int height) {
        const std::filesystem::path folder = Folder();
        Desktop::ScreenshotRequest request{.levelId = level,
                                           .mode = mode,
                                           .atSeconds = seconds,
                                           .out = folder / "frame.png",
                                           .width = width,
                                           .height = height,
                                           .hud = folder / "hud.json"};
        const Desktop::ScreenshotOutcome outcome = Desktop::TakeScreenshot(request, SHADEHOLD_ASSETS_DIR);
        // EXPECT and not ASSERT, because GoogleTest's fatal assertions can only be used in
        // functions that return void. A failed run goes on to the check of the file below.
        EXPECT_EQ(outcome.exitCode, 0) << outcome.message;
        std::vector<Box> boxes;
        std::ifstream file(request.hud);
        // With exceptions off, a missing or malformed file gives a discarded value. Its
        // is_object() is false, so it ends in the failure branch instead of throwing.
        const nlohmann::json hud = nlohmann::json::parse(file, nullptr, false);
        if (!hud.is_object() || !hud.contains("widgets")) {
            ADD_FAILURE() << "no widgets in " << request.hud;
            return boxes;
        }
        // at() throws when a key is missing, so an entry lacking any of the seven fields fails the
        // test.
        for (const nlohmann::json& w : hud["widgets"]) {
            boxes.push_back({w.at("kind"), w.at("name"), w.at("text"), w.at("x"), w.at("y"),
                             w.at("w"), w.at("h")});
        }
        // The boxes are copies and do not need the files. Clearing the folder also means that a
        // second call in the same test cannot read the HUD of the first.
        std::filesystem::remove_all(folder);
        return boxes;
    }
};

// Two boxes collide when their spans cross on both axes by more than the margin. For a box at x 0
// of width 10, a neighbour at 9 passes since 10 - 1 > 9 is false, and one at 8 overlaps.
bool Overlap(const Box& a, const Box& b) {
    constexpr int Margin = 1;  // glyph boxes that touch are not over each other
    return a.x + a.w - Margin > b.x && b.x + b.w - Margin > a.x && a.y + a.h - Margin > b.y &&
           b.y + b.h - Margin > a.y;
}

// The result points into the caller's vector, so that vector has to be kept in a variable for as
// long as the box is read. Null when no widget has the name.
const Box* Find(const std::vector<Box>& boxes, const std::string& name) {
    for (const Box& box : boxes)
        if (box.name == name) return &box;
    return nullptr;
}

struct Moment {
    const char* name;
    const char* level;
    const char* mode;
    double seconds;
    int width, height;
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface and not through TestWithParam, which would add a second Test base.
class CrowdedMoment : public ScreenshotHudTest, public testing::WithParamInterface<Moment> {};

TEST_P(CrowdedMoment, ShowsNoTwoTextsOverEachOther) {
    const Moment& m = GetParam();
    const std::vector<Box> boxes = Hud(m.level, m.mode, m.seconds, m.width, m.height);
    std::vector<const Box*> texts;
    for (const Box& box : boxes) {
        // A negative width or height would pull the box's far edge before its near one, and
        // Overlap could then miss a real collision.
        EXPECT_GE(box.w, 0);
        EXPECT_GE(box.h, 0);
        // Images are left out, since texts are meant to lie on panels and buttons.
        if (box.kind == "text" || box.kind == "label") texts.push_back(&box);
    }
    // Keeps the test from passing on an empty screen, where there would be no pairs to compare.
    ASSERT_GT(texts.size(), 5u) << "the counts, the task list and the names are there";
    for (size_t i = 0; i < texts.size(); ++i) {
        // Starting at i + 1 takes each pair once and never a text with itself; six texts make 15
        // pairs.
        for (size_t j = i + 1; j < texts.size(); ++j) {
            EXPECT_FALSE(Overlap(*texts[i], *texts[j]))
                << texts[i]->name << " '" << texts[i]->text << "' over " << texts[j]->name << " '"
                << texts[j]->text << "'";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screenshot, CrowdedMoment,
    testing::Values(Moment{"Level4HideLandscape", "level_04", "hide", 20, 1280, 720},
                    Moment{"Level4HidePortrait", "level_04", "hide", 20, 720, 1280},
                    // The tutorial still fading while the start banner comes.
                    Moment{"TutorialAndBannerLandscape", "level_01", "hide", 1, 1280, 720},
                    Moment{"TutorialAndBannerPortrait", "level_01", "hide", 1, 720, 1280}),
    [](const testing::TestParamInfo<Moment>& info) { return std::string(info.param.name); });

TEST_F(ScreenshotHudTest, TheHudFileGivesEachWidgetsKindNameTextAndBox) {
    const std::vector<Box> boxes = Hud("level_01", "hide", 3, 1280, 720);
    const Box* timer = Find(boxes, "GameplayPage/AliveCount");
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->kind, "text");
    EXPECT_EQ(timer->text, "5/5");
    // Half of the 1280 pixels across. The joystick check below uses 360 in the same way, half of
    // 720.
    EXPECT_LT(timer->x, 640) << "top left";
    EXPECT_LT(timer->y, 100) << "origin at the top";
    const Box* joystick = Find(boxes, "MoveJoystick/Background");
    ASSERT_NE(joystick, nullptr);
    EXPECT_EQ(joystick->kind, "image");
    EXPECT_EQ(joystick->text, "joystick_ring");
    EXPECT_GT(joystick->y, 360) << "the joystick is in the lower half";
}

TEST_F(ScreenshotHudTest, TheTutorialSpeaksToTheRoleBeingPlayed) {
    // Half a second in, the tutorial is still on the screen. Both roles play the same level, so
    // only the mode can account for different hints.
    const std::vector<Box> hide = Hud("level_01", "hide", 0.5, 1280, 720);
    const Box* hideHint = Find(hide, "TutorialScreen/Hint");
    ASSERT_NE(hideHint, nullptr);
    EXPECT_EQ(hideHint->text, Content::HideTutorialHint);
    const std::vector<Box> seek = Hud("level_01", "seek", 0.5, 1280, 720);
    const Box* seekHint = Find(seek, "TutorialScreen/Hint");
    ASSERT_NE(seekHint, nullptr);
    EXPECT_EQ(seekHint->text, Content::SeekTutorialHint);
}

TEST_F(ScreenshotHudTest, AHudFileThatCannotBeWrittenIsRefusedBeforePlaying) {
    const std::filesystem::path folder = Folder();
    // The folder named no is never created, so the HUD file has nowhere to go. The missing
    // frame.png then shows that the refusal came before any picture was written.
    const Desktop::ScreenshotOutcome outcome = Desktop::TakeScreenshot(
        {.levelId = "level_01", .out = folder / "frame.png", .hud = folder / "no" / "hud.json"},
        SHADEHOLD_ASSETS_DIR);
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_NE(outcome.message.find("hud.json"), std::string::npos) << outcome.message;
    EXPECT_FALSE(std::filesystem::exists(folder / "frame.png"));
    std::filesystem::remove_all(folder);
}

TEST(HudJson, WritesEveryEntryInWholePixels) {
    // The quote in the text must come back through the parser, which needs it escaped. The
    // fractions show rounding to the nearest pixel: 1.4 becomes 1 and 2.6 becomes 3, where cutting
    // off would give 2.
    const std::string text = Desktop::HudJson(
        {{.kind = "text", .name = "A/B", .text = "x\"y", .topLeft = {1.4f, 2.6f}, .size = {3, 4}}});
    const nlohmann::json hud = nlohmann::json::parse(text);
    ASSERT_EQ(hud["widgets"].size(), 1u);
    const nlohmann::json& w = hud["widgets"][0];
    EXPECT_EQ(w["kind"], "text");
    EXPECT_EQ(w["name"], "A/B");
    EXPECT_EQ(w["text"], "x\"y");
    EXPECT_EQ(w["x"], 1);
    EXPECT_EQ(w["y"], 3);
    EXPECT_EQ(w["w"], 3);
    EXPECT_EQ(w["h"], 4);
}

}  // namespace
