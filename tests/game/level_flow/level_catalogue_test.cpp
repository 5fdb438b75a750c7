/*
 * Checks how chapter text and a list of levels become one catalogue. Chapter and Chapters assemble
 * JSON text, ParseChapterDefs turns it into definitions, and LevelCatalogue::Build joins those to
 * the levels. Faults within the chapter text are expected from the parser with line, column and
 * path; clashes between chapters and levels are expected from Build.
 */
#include "game/level_flow/level_catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Shadehold::LevelOrganization {
namespace {

std::string Chapter(const std::string& id, bool locked, int price = 0) {
    return R"({"id": ")" + id + R"(", "name": "N", "levelIcon": "i", "levelIconLocked": "l",
               "background": "b", "monsterSkinIndex": 1, "lockedByDefault": )" +
           (locked ? "true" : "false") + R"(, "price": )" + std::to_string(price) + "}";
}

std::string Chapters(const std::vector<std::string>& chapters) {
    std::string text = R"({"chapters": [)";
    for (size_t i = 0; i < chapters.size(); ++i) text += (i ? "," : "") + chapters[i];
    return text + "]}";
}

// Level "b" comes first in the list but has order 1, and "a" has order 0, so chapter 0 must hold
// a, then b.
TEST(LevelCatalogue, PutsEachLevelIntoItsChapterByOrder) {
    auto defs =
        ParseChapterDefs(Chapters({Chapter("c1", false), Chapter("c2", true, 6)}), "ch.json");
    ASSERT_TRUE(defs.Ok()) << defs.errors.front();
    auto catalogue = LevelCatalogue::Build(std::move(*defs.asset),
                                           {{"b", "scene_b", 0, 1, "b.json"},
                                            {"a", "scene_a", 0, 0, "a.json"},
                                            {"c", "scene_c", 1, 0, "c.json"}},
                                           "ch.json");
    ASSERT_TRUE(catalogue.Ok()) << catalogue.errors.front();
    const auto& chapters = catalogue.asset->Chapters();
    ASSERT_EQ(chapters.size(), 2u);
    ASSERT_EQ(chapters[0]->Levels().size(), 2u);
    EXPECT_EQ(chapters[0]->Levels()[0]->ID(), "a");
    EXPECT_EQ(chapters[0]->Levels()[1]->SceneName(), "scene_b");
    EXPECT_FALSE(chapters[0]->LockedByDefault());
    EXPECT_EQ(chapters[1]->Price(), 6);
    EXPECT_EQ(chapters[1]->MonsterSkinIndex(), 1);
    // These compare addresses: a lookup by ID must give the very object that the chapter list
    // holds, not an equal copy.
    EXPECT_EQ(catalogue.asset->FindLevel("c"), chapters[1]->Levels()[0]);
    EXPECT_EQ(catalogue.asset->FindChapter("c2"), chapters[1].get());
    EXPECT_EQ(catalogue.asset->FindLevel("nope"), nullptr);
}

struct BadChapters {
    std::string text;
    std::string error;
};

class ChapterFileFaults : public testing::TestWithParam<BadChapters> {};

TEST_P(ChapterFileFaults, AreNamedWithTheirPath) {
    auto defs = ParseChapterDefs(GetParam().text, "ch.json");
    ASSERT_FALSE(defs.Ok());
    ASSERT_EQ(defs.errors.size(), 1u) << defs.errors.front();
    EXPECT_EQ(defs.errors.front(), GetParam().error);
}

// The place in a message is that of the value, not of its key: in {"chapters": []} the bracket is
// character 14, hence 1:14.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChapterFileFaults,
    testing::Values(
        BadChapters{R"({"chapters": []})",
                    "ch.json:1:14: /chapters: expected at least one chapter"},
        BadChapters{Chapters({Chapter("c1", true)}),
                    "ch.json:2:77: /chapters/0/lockedByDefault: the first chapter must be open"},
        BadChapters{
            Chapters({Chapter("C 1", false)}),
            "ch.json:1:22: /chapters/0/id: an ID may hold only a-z, 0-9, '_' and '-', got \"C 1\""},
        BadChapters{Chapters({Chapter("c1", false, -1)}),
                    "ch.json:2:93: /chapters/0/price: expected an integer in [0, 1000000], got -1"},
        BadChapters{R"({"chapters": [{"id": "c1", "name": "N", "levelIcon": "i",
                       "levelIconLocked": "l", "background": "b", "monsterSkinIndex": 0,
                       "lockedByDefault": false, "price": 0, "prize": 3}]})",
                    "ch.json:3:71: /chapters/0/prize: unknown field"}));

// Level "c1" takes a chapter's ID, and "y" asks for chapter 5 of 2, which leaves c2 without a
// level. Chapter 0 is not reported as empty, so the level with the clashing ID still counts for
// it. The comparison also fixes the order: faults of levels first, then of chapters.
TEST(LevelCatalogue, CrossChecksIdsAndChapters) {
    auto defs = ParseChapterDefs(Chapters({Chapter("c1", false), Chapter("c2", true)}), "ch.json");
    ASSERT_TRUE(defs.Ok());
    auto catalogue =
        LevelCatalogue::Build(std::move(*defs.asset),
                              {{"c1", "s", 0, 0, "x.json"}, {"y", "s", 5, 0, "y.json"}}, "ch.json");
    ASSERT_FALSE(catalogue.Ok());
    EXPECT_EQ(
        catalogue.errors,
        (std::vector<std::string>{"x.json: the ID \"c1\" is also given by ch.json: /chapters/0/id",
                                  "y.json: chapter 5 does not exist (ch.json has 2)",
                                  "ch.json: /chapters/1: no level names this chapter"}));
}

}  // namespace
}  // namespace Shadehold::LevelOrganization
