/*
 * Plays the template demo from its loader to the end page and on to the next level, and checks
 * what it leaves behind: the report, the notes and the saved preferences. The fixture builds
 * assets, runtime and scene, and one call to Play runs the whole demo while its notes are gathered
 * in order. A test that wants another starting level stores the level index before that call. The
 * last test goes through the command instead, reading its text from a temporary file and checking
 * that the caller's preferences stay as they were.
 */
#include "content/template_demo/template_demo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "content/template_demo/template_demo_assets.h"
#include "content/template_demo/template_demo_scene.h"
#include "engine/core/runtime.h"
#include "engine/storage/preferences.h"

namespace {

using namespace Shadehold::Content::TemplateDemo;
using Engine::Preferences;

class TemplateDemoTest : public testing::Test {
protected:
    // The callback appends to the fixture's list without clearing it, so a second call in one test
    // would mix the notes of two runs.
    TemplateDemoReport Play() {
        return PlayTemplateDemo(runtime, assets, scene,
                                [this](const std::string& line) { notes.push_back(line); });
    }
    // Gives the index of the first equal note, or the number of notes if there is none, which is
    // why callers compare the result with notes.size().
    size_t NoteAt(const std::string& line) const {
        return size_t(std::find(notes.begin(), notes.end(), line) - notes.begin());
    }

    // The order of the members matters: the scene is built from the assets and so comes after
    // them, and the preferences scope, built first, outlives everything that might still use it.
    Engine::PreferencesScope preferences;
    TemplateDemoAssets assets;
    Engine::Runtime runtime;
    TemplateDemoScene scene = BuildTemplateDemoScene(assets);
    std::vector<std::string> notes;
};

TEST_F(TemplateDemoTest, AScriptedFingerPlaysFromTheLoaderToTheEndPageAndTheNextLevel) {
    const TemplateDemoReport report = Play();
    EXPECT_TRUE(report.Complete());
    EXPECT_EQ(report.firstLevelLabel, "Level 1");
    EXPECT_EQ(report.nextLevelLabel, "Level 2");
    // One unit of slack, so the ball does not have to stop exactly on the line.
    EXPECT_GE(report.ballZAtFinish, FinishZ - 1) << "the ball rolled to the line";
    EXPECT_GT(report.progressAtFinish, 0.8f);
    // The default of -1 tells a saved 0 from a value that was never saved.
    EXPECT_EQ(Preferences::GetInt("is_sound_on", -1), 0) << "the switch was saved";
    // The saved level is an index from zero, so 1 stands for the label "Level 2".
    EXPECT_EQ(Preferences::GetInt("Level", -1), 1);
    // The pages in the order a player meets them.
    const std::vector<std::string> order{"page: loader",
                                         "page: main",
                                         "page: settings",
                                         "page: main",
                                         "tapped: the game starts",
                                         "page: end of level",
                                         "the wheel spins",
                                         "level 2 loaded"};
    // Each search starts at the previous match, so the notes must come in this order while others
    // may lie between them. The second "page: main" can only be found after the settings page.
    auto next = notes.begin();
    for (const std::string& step : order) {
        next = std::find(next, notes.end(), step);
        ASSERT_NE(next, notes.end()) << step << " missing or out of order";
    }
    EXPECT_NE(NoteAt("claimed x" + std::to_string(int(report.claimedMultiplier))), notes.size());
}

TEST_F(TemplateDemoTest, TheSecondLevelEndsOnTheArrowBar) {
    // Has to be set before Play, as the demo takes its first level from here: index 1 gives "Level
    // 2".
    Preferences::SetInt("Level", 1);
    const TemplateDemoReport report = Play();
    EXPECT_EQ(report.firstLevelLabel, "Level 2");
    EXPECT_EQ(report.nextLevelLabel, "Level 3") << "the index counts on past the two templates";
    EXPECT_NE(NoteAt("the arrow slides"), notes.size());
    // Counts the notes on the multiplier; at least three show that the pointer moved and did not
    // rest on one sector.
    const auto reports = std::count_if(notes.begin(), notes.end(), [](const std::string& line) {
        return line.starts_with("multiplier x");
    });
    EXPECT_GE(reports, 3) << "the pointer slides over the sectors";
    EXPECT_GT(report.claimedMultiplier, 1);
}

TEST(TemplateDemoRunTest, TheCommandPlaysHeadlessInMemoryAndSaysSo) {
    // Gives the test preferences of its own, with a level the demo must neither use up nor
    // overwrite.
    Engine::PreferencesScope saved;
    Preferences::SetInt("Level", 7);
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(RunTemplateDemo({.out = out}), 0);
    // The file was just written, so the position has to go back to the start before reading.
    std::rewind(out);
    // Reads up to 65536 bytes and then shrinks the string to what was really read, so no zero
    // bytes trail the text.
    std::string text(1 << 16, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), out));
    std::fclose(out);
    EXPECT_NE(text.find("template demo: played to the end"), std::string::npos) << text;
    EXPECT_NE(text.find("page: end of level"), std::string::npos);
    EXPECT_EQ(Preferences::GetInt("Level"), 7) << "the player's saves are left alone";
}

}  // namespace
