// The report is one self-contained page: nothing fetched or run, one win-rate bar per level,
// mode and skill, and the page's text escaped.

#include "content/simulation/report_page.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>

using namespace Shadehold::Simulation;

namespace {

// Each search resumes one character after the last match, so overlapping matches count too: "aa"
// is found twice in "aaa".
size_t Count(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

// Three levels, two modes, three skills and four seeds make 72 finished runs, and one failed run
// follows. The third level's name holds markup, so the page shows whether it escapes names.
std::vector<RunRecord> Records() {
    std::vector<RunRecord> records;
    for (const char* level : {"level_01", "level_02", "level_<b>"}) {
        for (const char* mode : {"hide", "seek"}) {
            for (double skill : {0.0, 0.5, 1.0}) {
                for (uint64_t seed = 1; seed <= 4; ++seed) {
                    // A run is won while its seed is at most four times the skill: none at skill
                    // 0, seeds 1 and 2 at 0.5, all four at 1.
                    records.push_back({.levelId = level,
                                       .mode = mode,
                                       .seed = seed,
                                       .finishType = "Lose",
                                       .won = seed <= skill * 4,
                                       .playTimeS = 20.0 * double(seed),
                                       .skill = skill});
                }
            }
        }
    }
    // The failed run belongs to a group that already has four finished runs, level_01, hide, skill
    // 1, so it must not add a bar of its own.
    records.push_back({.levelId = "level_01",
                       .mode = "hide",
                       .seed = 99,
                       .skill = 1,
                       .error = "the run crashed (signal 11)"});
    return records;
}

TEST(ReportPageTest, OneSelfContainedPageWithABarPerLevelModeAndSkill) {
    const std::string page = ReportPage(Records());
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(page.find("</html>"), std::string::npos);
    EXPECT_EQ(Count(page, "<html"), 1u);
    EXPECT_EQ(Count(page, "<svg"), Count(page, "</svg>"));
    EXPECT_EQ(Count(page, "<svg"), 3u) << "win rate per mode, and play time";
    // Nothing that would reach out or run.
    for (const char* outside : {"<script", "<link", "src=", "href=", "url(", "@import"}) {
        EXPECT_EQ(Count(page, outside), 0u) << outside;
    }
    const std::regex anyAddress("https?://");
    const std::string withoutNamespace =
        std::regex_replace(page, std::regex("xmlns=\"http://www.w3.org/2000/svg\""), "");
    EXPECT_FALSE(std::regex_search(withoutNamespace, anyAddress));

    EXPECT_EQ(Count(page, "class=\"win-bar\""), 3u * 2 * 3);
    EXPECT_EQ(Count(page, "class=\"ci\""), 3u * 2 * 3) << "each bar has its interval";
    EXPECT_EQ(Count(page, "data-level=\"level_01\" data-mode=\"seek\" data-skill=\"0.5\""), 1u);
    EXPECT_NE(page.find("2 of 4 won (50 %"), std::string::npos) << "skill 0.5 wins seeds 1, 2";
    EXPECT_EQ(Count(page, "level_<b>"), 0u) << "level names are escaped";
    EXPECT_NE(page.find("level_&lt;b&gt;"), std::string::npos);
}

TEST(ReportPageTest, EachBarStandsOverItsChaptersGoalAndShowsItsValue) {
    // level_01 in the first chapter, level_02 in the third; "level_<b>" in none.
    const std::string page = ReportPage(Records(), {{"level_01", 1}, {"level_02", 3}});
    // Skills 0, 0.5 and 1 all have a goal, in both modes, for the two placed levels.
    EXPECT_EQ(Count(page, "class=\"goal-band\""), 2u * 2 * 3);
    EXPECT_NE(page.find("<title>goal 50 to 75 %</title>"), std::string::npos) << "chapter 1, 0.5";
    EXPECT_NE(page.find("<title>goal 20 to 45 %</title>"), std::string::npos) << "chapter 3, 0.5";
    EXPECT_EQ(Count(page, "<title>goal 70 to 95 %</title>"), 2u * 2);
    // Skill 0.5 wins 2 of 4: the bar says 50.
    EXPECT_NE(page.find(">50</text>"), std::string::npos);
    // Every chart fits beside the margins of a 1280 px window and scales with it.
    const std::regex width("<svg[^>]* width=\"([0-9]+)\"");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), width);
         it != std::sregex_iterator(); ++it) {
        EXPECT_LE(std::stoi((*it)[1]), 1180);
    }
    EXPECT_NE(page.find("max-width:100%"), std::string::npos);
}

TEST(ReportPageTest, TheTimeChartCountsBothModesOnOneScale) {
    std::vector<RunRecord> records;
    // Hide: 8 runs in the first bin; seek: 2 runs in the same bin.
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        records.push_back({.levelId = "level_01", .mode = "hide", .seed = seed, .playTimeS = 1});
    }
    for (uint64_t seed = 1; seed <= 2; ++seed) {
        records.push_back({.levelId = "level_01", .mode = "seek", .seed = seed, .playTimeS = 1});
    }
    records.push_back({.levelId = "level_01", .mode = "seek", .seed = 3, .playTimeS = 48});
    const std::string page = ReportPage(records);
    const std::regex bar("hide: 8 of 8 runs took 0 to 2 s|seek: 2 of 3 runs took 0 to 2 s");
    EXPECT_EQ(std::distance(std::sregex_iterator(page.begin(), page.end(), bar),
                            std::sregex_iterator()),
              2);
    // One scale: the seek bar of 2 is a quarter as tall as the hide bar of 8.
    const std::regex heights("height=\"([0-9.]+)\" fill=\"[^\"]+\"><title>(hide: 8|seek: 2) of");
    std::map<std::string, double> height;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), heights);
         it != std::sregex_iterator(); ++it) {
        height[(*it)[2]] = std::stod((*it)[1]);
    }
    ASSERT_EQ(height.size(), 2u);
    EXPECT_NEAR(height["seek: 2"] * 4, height["hide: 8"], 0.5);
    // The count axis is labelled.
    EXPECT_NE(page.find(">8</text>"), std::string::npos);
}

TEST(ReportPageTest, NoRunsStillMakeAPage) {
    const std::string page = ReportPage({});
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    // With no groups there is nothing to draw, yet the page must still be a whole document and not
    // an empty string.
    EXPECT_EQ(Count(page, "class=\"win-bar\""), 0u);
}

}  // namespace
