#include "game/game_data/json_asset_reader.h"

#include <gtest/gtest.h>

using namespace Shadehold::GameData;

namespace {

struct SyntaxCase {
    const char* text;
    const char* where;  // "file:line:column"
};

class MalformedJson : public testing::TestWithParam<SyntaxCase> {};

TEST_P(MalformedJson, IsReportedWithLineAndColumn) {
    AssetErrors errors("assets/x.json");
    EXPECT_FALSE(ParseJsonAsset(GetParam().text, errors));
    ASSERT_EQ(errors.Messages().size(), 1u);
    EXPECT_TRUE(
        errors.Messages()[0].starts_with(std::string(GetParam().where) + ": malformed JSON: "))
        << errors.Messages()[0];
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedJson,
                         testing::Values(SyntaxCase{"{\n  \"a\": 1,\n  \"b\" 2\n}",
                                                    "assets/x.json:3:7"},
                                         SyntaxCase{"{\"a\": tru}", "assets/x.json:1:10"},
                                         SyntaxCase{"{\n\"a\": [1, 2,\n", "assets/x.json:3:1"},
                                         SyntaxCase{"", "assets/x.json:1:1"}));

TEST(JsonAssetReader, PathsEscapeSlashAndTilde) {
    EXPECT_EQ(JsonPathAppend(JsonPathAppend("", "a/b"), "c~d"), "/a~1b/c~0d");
    EXPECT_EQ(JsonPathAppend("/list", size_t(3)), "/list/3");
}

TEST(JsonAssetReader, AMissingFileIsReported) {
    AssetErrors errors("nowhere.json");
    EXPECT_FALSE(ReadJsonAsset("/nonexistent/nowhere.json", errors));
    ASSERT_EQ(errors.Messages().size(), 1u);
    EXPECT_EQ(errors.Messages()[0], "nowhere.json: file not found");
}

TEST(JsonAssetReader, ReadsCheckedValuesAndReportsEachProblemOnce) {
    AssetErrors errors("f.json");
    auto json =
        ParseJsonAsset(R"({"n": 2.5, "i": 3, "s": "x", "o": {"k": "v"}, "extra": 0})", errors);
    ASSERT_TRUE(json);
    JsonObjectReader root(*json, "", errors);
    EXPECT_FLOAT_EQ(root.Float("n", NonNegative), 2.5f);
    EXPECT_EQ(root.Int("i", {.min = 1, .max = 3}), 3);
    EXPECT_EQ(root.String("s"), "x");
    JsonObjectReader object = root.Object("o");
    EXPECT_EQ(object.String("k"), "v");
    EXPECT_TRUE(errors.Empty());
    root.Object("absent").Float("deeper");  // one report for the object, none for its members
    root.RejectUnknownMembers();
    EXPECT_EQ(errors.Messages(),
              (std::vector<std::string>{"f.json: /absent: required field is missing",
                                        "f.json: /extra: unknown field"}));
}

}  // namespace
