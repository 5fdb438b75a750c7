#include "game/game_data/level_data.h"

#include <gtest/gtest.h>

#include "game/game_data/chapter_data.h"

using namespace Shadehold::GameData;

namespace {

TEST(LevelData, IsStoredAsCompactJsonInMemberOrder) {
    EXPECT_EQ(ToJson(LevelData{.ID = "lvl_1", .IsHunterPassed = false, .IsSurvivorPassed = true}),
              R"({"ID":"lvl_1","IsHunterPassed":false,"IsSurvivorPassed":true})");
    EXPECT_EQ(ToJson(LevelData{.ID = "a\"b", .IsHunterPassed = true}),
              R"({"ID":"a\"b","IsHunterPassed":true,"IsSurvivorPassed":false})");
}

TEST(ChapterData, IsStoredAsCompactJsonInMemberOrder) {
    EXPECT_EQ(ToJson(ChapterData{.ID = "chapter_2", .IsUnlocked = true}),
              R"({"ID":"chapter_2","IsUnlocked":true})");
}

TEST(LevelData, ReadsBackWhatWasWrittenInAnyMemberOrder) {
    std::string error;
    LevelData written{.ID = "lvl_9", .IsHunterPassed = true, .IsSurvivorPassed = false};
    EXPECT_EQ(ParseLevelData(ToJson(written), error), written);
    auto reordered = ParseLevelData(
        R"({ "IsSurvivorPassed": true, "ID": "x", "IsHunterPassed": false, "extra": 1 })", error);
    ASSERT_TRUE(reordered);
    EXPECT_EQ(*reordered, (LevelData{.ID = "x", .IsSurvivorPassed = true}));
    auto chapter = ParseChapterData(R"({"ID":"c","IsUnlocked":true})", error);
    ASSERT_TRUE(chapter);
    EXPECT_EQ(*chapter, (ChapterData{.ID = "c", .IsUnlocked = true}));
}

struct BadRecord {
    const char* json;
    const char* error;
};

class UnreadableLevelData : public testing::TestWithParam<BadRecord> {};

TEST_P(UnreadableLevelData, IsRefusedWithAReason) {
    std::string error;
    EXPECT_FALSE(ParseLevelData(GetParam().json, error));
    EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableLevelData,
    testing::Values(BadRecord{"{not json", "not valid JSON"},
                    BadRecord{"[1,2]", "not a JSON object"},
                    BadRecord{R"({"ID":"a","IsHunterPassed":true})",
                              "member \"IsSurvivorPassed\" is missing"},
                    BadRecord{R"({"ID":1,"IsHunterPassed":true,"IsSurvivorPassed":true})",
                              "member \"ID\" is not a string"},
                    BadRecord{R"({"ID":"a","IsHunterPassed":1,"IsSurvivorPassed":true})",
                              "member \"IsHunterPassed\" is not a boolean"}));

TEST(ChapterData, AMissingFlagIsRefused) {
    std::string error;
    EXPECT_FALSE(ParseChapterData(R"({"ID":"c"})", error));
    EXPECT_EQ(error, "member \"IsUnlocked\" is missing");
}

}  // namespace
