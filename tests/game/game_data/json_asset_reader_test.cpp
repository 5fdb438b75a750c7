/*
 * Checks the path from an asset's text or file to checked values, with problems gathered in an
 * AssetErrors list instead of thrown. Parsing refuses bad syntax, repeated keys and deep nesting,
 * and gives the line and column of the fault. JsonObjectReader then takes typed values from the
 * parsed tree, adding a JSON path to each message and carrying on after a failure. Messages start
 * with the name given to AssetErrors, which need not be the path on disk.
 */
#include "game/game_data/json_asset_reader.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/data/data_file.h"
#include "tests/engine/storage/temp_folder.h"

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
    // Stops the test here if the list is empty, since the next check indexes its first entry.
    ASSERT_EQ(errors.Messages().size(), 1u);
    // Only the place and the fixed prefix are compared, because the wording after them comes from
    // the JSON library.
    EXPECT_TRUE(
        errors.Messages()[0].starts_with(std::string(GetParam().where) + ": malformed JSON: "))
        << errors.Messages()[0];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedJson,
    testing::Values(SyntaxCase{"{\n  \"a\": 1,\n  \"b\" 2\n}", "assets/x.json:3:7"},
                    SyntaxCase{"{\"a\": tru}", "assets/x.json:1:10"},
                    SyntaxCase{"{\n\"a\": [1, 2,\n", "assets/x.json:3:1"},
                    SyntaxCase{"", "assets/x.json:1:1"},
                    SyntaxCase{"{\n  \"a\": 1e400\n}", "assets/x.json:2:8"},
                    SyntaxCase{"[-1e999]", "assets/x.json:1:2"},
                    SyntaxCase{"\xEF\xBB\xBF{\"a\" 1}", "assets/x.json:1:6"},
                    SyntaxCase{"\xEF\xBB\xBF\xEF\xBB\xBF{}", "assets/x.json:1:1"},
                    SyntaxCase{"{\"a\": \"\xC3\"}", "assets/x.json:1:9"}));

struct StructureCase {
    const char* name;
    // Owns its text because the deep nesting case is put together at run time.
    std::string text;
    const char* error;  // the one expected message
};

class JsonStructure : public testing::TestWithParam<StructureCase> {};

TEST_P(JsonStructure, IsRefusedWithThePlace) {
    AssetErrors errors("x.json");
    EXPECT_FALSE(ParseJsonAsset(GetParam().text, errors));
    EXPECT_EQ(errors.Messages(), std::vector<std::string>{GetParam().error});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonStructure,
    testing::Values(
        StructureCase{"DuplicateKey", "{\"a\": 1,\n \"a\": [2]}",
                      "x.json:2:2: /a: a key given twice in one object (the first is at 1:2)"},
        StructureCase{"DuplicateByEscape", "{\"o\": {\"grid\": 1, \"gr\\u0069d\": 2}}",
                      "x.json:1:19: /o/grid: a key given twice in one object (the first is at "
                      "1:8)"},
        StructureCase{"DuplicateWithSlash", "[{}, {\"a/b\": 1, \"a/b\": 2}]",
                      "x.json:1:17: /1/a~1b: a key given twice in one object (the first is at "
                      "1:7)"},
        StructureCase{"DeepNesting",
                      "{\"speed\": " + std::string(50000, '[') + std::string(50000, ']') + "}",
                      "x.json:1:74: nested deeper than 64 levels"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonAssetReader, NestingUpToTheLimitIsRead) {
    AssetErrors errors("x.json");
    // Exactly the allowed depth, wrapped around a string that holds brackets. Those must not count
    // as nesting, or the text would go over the limit.
    const std::string text =
        std::string(Engine::MaxJsonDepth, '[') + "\"[{\"" + std::string(Engine::MaxJsonDepth, ']');
    EXPECT_TRUE(ParseJsonAsset(text, errors)) << testing::PrintToString(errors.Messages());
}

TEST(JsonAssetReader, AByteOrderMarkIsSkipped) {
    AssetErrors errors("x.json");
    auto json = ParseJsonAsset("\xEF\xBB\xBF{\"a\": 1}", errors);
    ASSERT_TRUE(json) << testing::PrintToString(errors.Messages());
    EXPECT_EQ((*json)["a"], 1);
}

TEST(JsonAssetReader, AValueIsDescribedWithoutWalkingAllOfIt) {
    nlohmann::json deep = nlohmann::json::array();
    nlohmann::json* at = &deep;
    // Goes one array deeper on each turn by following the element just added, so the tree is built
    // without recursion.
    for (int i = 0; i < 200000; ++i) at = &at->emplace_back(nlohmann::json::array());
    // Long descriptions are cut to 37 characters plus three dots, 40 in all. Writing out the full
    // value first would recurse through some 200000 levels.
    EXPECT_EQ(DescribeJsonValue(deep), std::string(37, '[') + "...");
    EXPECT_EQ(DescribeJsonValue(nlohmann::json::parse(R"({"k": [1, "two"]})")),
              R"({"k":[1,"two"]})");
    EXPECT_EQ(DescribeJsonValue(std::string(100, 'x')),
              fmt::format("\"{}...", std::string(36, 'x')));
}

TEST(JsonAssetReader, FloatsAreCheckedAsTheyAreKept) {
    AssetErrors errors("f.json");
    // A float holds up to about 3.403e38, so 3.4e38 fits and 3.5e38 does not. 1e-50 is positive as
    // a double but becomes 0 as a float, and so fails the check for a positive number. A refused
    // value reads as 0, while the message shows the number as written in the file.
    auto json =
        ParseJsonAsset(R"({"tiny": 1e-50, "huge": 3.5e38, "max": 3.4e38, "neg": -1e39})", errors);
    ASSERT_TRUE(json);
    JsonObjectReader root(*json, "", errors);
    EXPECT_EQ(root.Float("tiny", Positive), 0);
    EXPECT_EQ(root.Float("huge"), 0);
    EXPECT_FLOAT_EQ(root.Float("max"), 3.4e38f);
    EXPECT_EQ(root.Float("neg"), 0);
    EXPECT_EQ(errors.Messages(),
              (std::vector<std::string>{"f.json:1:10: /tiny: expected a number > 0, got 1e-50",
                                        "f.json:1:25: /huge: expected a number, got 3.5e+38",
                                        "f.json:1:55: /neg: expected a number, got -1e+39"}));
}

TEST(JsonAssetReader, AnOversizedFileIsRefusedUnread) {
    const TempFolder folder;
    const std::string file = (folder.Path() / "oversized.json").string();
    // The temporary stream closes at the end of this statement, so its bytes are in the file
    // before the resize.
    std::ofstream(file) << "{}";
    // Growing the file this way avoids writing 4 MiB by hand. The limit is 4194304 bytes, so this
    // is the smallest size that is refused.
    std::filesystem::resize_file(file, Engine::MaxDataFileBytes + 1);
    AssetErrors errors("big.json");
    EXPECT_FALSE(ReadJsonAsset(file, errors));
    EXPECT_EQ(errors.Messages(),
              std::vector<std::string>{"big.json: larger than 4 MiB (4194305 bytes)"});
    // A file of exactly the limit is accepted. Only its text is read, because the zero bytes that
    // pad it are not JSON.
    std::filesystem::resize_file(file, Engine::MaxDataFileBytes);
    EXPECT_TRUE(ReadAssetText(file, errors));
}

TEST(JsonAssetReader, AFolderIsNotAFile) {
    AssetErrors errors("dir.json");
    EXPECT_FALSE(ReadJsonAsset(testing::TempDir(), errors));
    EXPECT_EQ(errors.Messages(), std::vector<std::string>{"dir.json: not a regular file"});
}

TEST(JsonAssetReader, BytesTheLibraryQuotesAreShownEscaped) {
    AssetErrors errors("x.json");
    // The lone 0xC3 byte starts a UTF-8 sequence that the next byte does not continue. The library
    // quotes such bytes in its message, and copying them raw would make the message itself invalid
    // UTF-8.
    EXPECT_FALSE(ParseJsonAsset("[\"\xC3\x01\"]", errors));
    ASSERT_EQ(errors.Messages().size(), 1u);
    EXPECT_NE(errors.Messages()[0].find("\\xc3"), std::string::npos) << errors.Messages()[0];
    EXPECT_EQ(errors.Messages()[0].find('\xC3'), std::string::npos) << errors.Messages()[0];
}

TEST(JsonAssetReader, PathsEscapeSlashAndTilde) {
    // As in JSON Pointer, a slash becomes ~1 and a tilde ~0, so a slash in a key cannot be
    // mistaken for a path separator.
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
    // The range includes both ends: 3 is accepted with a maximum of 3.
    EXPECT_EQ(root.Int("i", {.min = 1, .max = 3}), 3);
    EXPECT_EQ(root.String("s"), "x");
    JsonObjectReader object = root.Object("o");
    EXPECT_EQ(object.String("k"), "v");
    EXPECT_TRUE(errors.Empty());
    root.Object("absent").Float("deeper");  // one report for the object, none for its members
    // Has to come after the reads, since a member counts as known once it has been asked for. Only
    // extra was never requested, and its report points at the value in column 56, not at the key.
    root.RejectUnknownMembers();
    EXPECT_EQ(errors.Messages(),
              (std::vector<std::string>{"f.json:1:1: /absent: required field is missing",
                                        "f.json:1:56: /extra: unknown field"}));
}

}  // namespace
