// The report is one self-contained page: nothing fetched or run, one win-rate bar per level,
// mode and skill, and the page's text escaped.

#include "content/simulation/report_page.h"

#include <gtest/gtest.h>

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
    // A backward search that starts at position 0 can only match there, so this asks whether the
    // page begins with the doctype.
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(page.find("</html>"), std::string::npos);
    EXPECT_EQ(Count(page, "<html"), 1u);
    EXPECT_EQ(Count(page, "<svg"), Count(page, "</svg>"));
    EXPECT_EQ(Count(page, "<svg"), 2u) << "win rate and play time";
    // Nothing that would reach out or run.
    for (const char* outside : {"<script", "<link", "src=", "href=", "url(", "@import"}) {
        EXPECT_EQ(Count(page, outside), 0u) << outside;
    }
    const std::regex anyAddress("https?://");
    // The SVG namespace looks like a web address but only names the vocabulary and is not fetched,
    // so it is taken out before the search for addresses.
    const std::string withoutNamespace =
        std::regex_replace(page, std::regex("xmlns=\"http://www.w3.org/2000/svg\""), "");
    EXPECT_FALSE(std::regex_search(withoutNamespace, anyAddress));

    // 3 levels, 2 modes and 3 skills give 18 bars; the seeds of a group share one bar.
    EXPECT_EQ(Count(page, "class=\"win-bar\""), 3u * 2 * 3);
    EXPECT_EQ(Count(page, "class=\"ci\""), 3u * 2 * 3) << "each bar has its interval";
    EXPECT_EQ(Count(page, "data-level=\"level_01\" data-mode=\"seek\" data-skill=\"0.5\""), 1u);
    EXPECT_NE(page.find("2 of 4 won (50 %"), std::string::npos) << "skill 0.5 wins seeds 1, 2";
    EXPECT_EQ(Count(page, "level_<b>"), 0u) << "level names are escaped";
    // The escaped name has to be there as well, as a page that dropped the level would pass the
    // check above.
    EXPECT_NE(page.find("level_&lt;b&gt;"), std::string::npos);
}

TEST(ReportPageTest, NoRunsStillMakeAPage) {
    const std::string page = ReportPage({});
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    // With no groups there is nothing to draw, yet the page must still be a whole document and not
    // an empty string.
    EXPECT_EQ(Count(page, "class=\"win-bar\""), 0u);
}

}  // namespace
