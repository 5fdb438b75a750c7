/*
 * Covers the conversion of level and chapter records to JSON text and back. Writing must give
 * compact text in a fixed member order; parsing takes the text, a record of defaults and a list
 * that receives problems. Parsing works member by member: a readable member replaces the default,
 * and an unreadable one keeps it and adds a message. The damaged cases run through one
 * parameterised test with shared defaults.
 */
#include "game/game_data/level_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_data/chapter_data.h"

using namespace Shadehold::GameData;

namespace {

TEST(LevelData, IsStoredAsCompactJsonInMemberOrder) {
    EXPECT_EQ(ToJson(LevelData{.ID = "lvl_1", .IsHunterPassed = false, .IsSurvivorPassed = true}),
              R"({"ID":"lvl_1","IsHunterPassed":false,"IsSurvivorPassed":true})");
    // A quote inside the ID has to be escaped, or the stored text could not be parsed again.
    EXPECT_EQ(ToJson(LevelData{.ID = "a\"b", .IsHunterPassed = true}),
              R"({"ID":"a\"b","IsHunterPassed":true,"IsSurvivorPassed":false})");
}

TEST(ChapterData, IsStoredAsCompactJsonInMemberOrder) {
    EXPECT_EQ(ToJson(ChapterData{.ID = "chapter_2", .IsUnlocked = true}),
              R"({"ID":"chapter_2","IsUnlocked":true})");
}

TEST(LevelData, ReadsBackWhatWasWrittenInAnyMemberOrder) {
    std::vector<std::string> problems;
    LevelData written{.ID = "lvl_9", .IsHunterPassed = true, .IsSurvivorPassed = false};
    EXPECT_EQ(ParseLevelData(ToJson(written), {}, problems), written);
    // Member order and spaces don't matter, and an unknown member is ignored without a problem.
    // The list is shared by the three parses and must still be empty at the end.
    EXPECT_EQ(ParseLevelData(
                  R"({ "IsSurvivorPassed": true, "ID": "x", "IsHunterPassed": false, "extra": 1 })",
                  {}, problems),
              (LevelData{.ID = "x", .IsSurvivorPassed = true}));
    EXPECT_EQ(ParseChapterData(R"({"ID":"c","IsUnlocked":true})", {}, problems),
              (ChapterData{.ID = "c", .IsUnlocked = true}));
    EXPECT_TRUE(problems.empty());
}

struct DamagedRecord {
    const char* json;
    LevelData read;  // over the defaults {"d", true, false}
    const char* problem;
};

class DamagedLevelData : public testing::TestWithParam<DamagedRecord> {};

TEST_P(DamagedLevelData, KeepsWhatIsReadableAndReportsTheRest) {
    std::vector<std::string> problems;
    // IsHunterPassed defaults to true so that a kept default can be told apart from a plain false.
    LevelData defaults{.ID = "d", .IsHunterPassed = true};
    EXPECT_EQ(ParseLevelData(GetParam().json, defaults, problems), GetParam().read);
    EXPECT_EQ(problems, std::vector<std::string>{GetParam().problem});
}

// Text that isn't a JSON object leaves the defaults whole. In the third case the stored false
// replaces the default true, and just the absent member is reported. The number 1 is not taken as
// true: in the last case the flag is true because the default was kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedLevelData,
    testing::Values(
        DamagedRecord{"{not json", {.ID = "d", .IsHunterPassed = true}, "not valid JSON"},
        DamagedRecord{"[1,2]", {.ID = "d", .IsHunterPassed = true}, "not a JSON object"},
        DamagedRecord{R"({"ID":"a","IsHunterPassed":false})",
                      {.ID = "a"},
                      "member \"IsSurvivorPassed\" is missing"},
        DamagedRecord{R"({"ID":1,"IsHunterPassed":false,"IsSurvivorPassed":true})",
                      {.ID = "d", .IsSurvivorPassed = true},
                      "member \"ID\" is not a string"},
        DamagedRecord{R"({"ID":"a","IsHunterPassed":1,"IsSurvivorPassed":true})",
                      {.ID = "a", .IsHunterPassed = true, .IsSurvivorPassed = true},
                      "member \"IsHunterPassed\" is not a boolean"}));

TEST(ChapterData, AMissingFlagKeepsItsDefault) {
    std::vector<std::string> problems;
    // The default is true here, so a parser that reset absent flags to false would fail.
    EXPECT_EQ(ParseChapterData(R"({"ID":"c"})", {.ID = "x", .IsUnlocked = true}, problems),
              (ChapterData{.ID = "c", .IsUnlocked = true}));
    EXPECT_EQ(problems, std::vector<std::string>{"member \"IsUnlocked\" is missing"});
}

}  // namespace
