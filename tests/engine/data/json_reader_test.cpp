/*
 * Checks how typed reads from parsed JSON report their errors, down to the exact text and place. A
 * DataFileErrors object is shared by the parser and the readers and collects messages while
 * reading goes on, so one pass can report several problems. A failed read in these tests returns
 * zero instead of throwing, which is why the messages have to be checked as well as the values.
 */
#include "engine/data/json_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Engine {
namespace {

// A value error names the line and column of the value, as a syntax error does.
TEST(JsonObjectReader, ValueErrorsNameTheirPlace) {
    DataFileErrors errors("f.json");
    const std::string text =
        "{\n  \"speed\": 1e-50,\n  \"inner\": {\"count\": \"3\"},\n  \"extra\": 0\n}";
    auto json = ParseDataJson(text, errors);
    ASSERT_TRUE(json);
    JsonObjectReader root(*json, "", errors);
    // 1e-50 is positive as written but too small for a float and becomes 0, so it fails the test
    // for a positive number. The message still quotes the text's value.
    EXPECT_EQ(root.Float("speed", Positive), 0);
    EXPECT_EQ(root.Object("inner").Int("count"), 0);
    root.Object("inner").Bool("absent");  // placed at the object that lacks it
    // Comes after the reads: `extra` is the one member that no read has asked for.
    root.RejectUnknownMembers();
    EXPECT_EQ(errors.Messages(),
              (std::vector<std::string>{"f.json:2:12: /speed: expected a number > 0, got 1e-50",
                                        "f.json:3:22: /inner/count: expected an integer, got \"3\"",
                                        "f.json:3:12: /inner/absent: required field is missing",
                                        "f.json:4:12: /extra: unknown field"}));
}

TEST(JsonObjectReader, AValueThatIsNotAnObjectIsPlacedToo) {
    DataFileErrors errors("f.json");
    auto json = ParseDataJson("\n  [1]", errors);
    ASSERT_TRUE(json);
    JsonObjectReader root(*json, "", errors);
    // Reading from something that is not an object leaves just the one message about the value as
    // a whole, with none about the member `a`.
    root.Int("a");
    EXPECT_EQ(errors.Messages(),
              std::vector<std::string>{"f.json:2:3: expected an object, got [1]"});
}

// The text has one bad member and one valid 0, so exactly one error is expected.
struct IntegerCase {
    const char* text;
    std::string error;
};

class WholeNumbers : public testing::TestWithParam<IntegerCase> {};

// Numbers past an integer field's range, or not whole, are refused before any conversion.
TEST_P(WholeNumbers, OutOfRangeIsRefused) {
    DataFileErrors errors("n.json");
    auto json = ParseDataJson(GetParam().text, errors);
    ASSERT_TRUE(json);
    JsonObjectReader root(*json, "", errors);
    // Both members are read in every case, which also shows that the valid one adds no message.
    root.Int("int");
    root.Int64("int64");
    EXPECT_EQ(errors.Messages(), std::vector<std::string>{GetParam().error});
}

// The first two cases lie one past either end of the 32-bit range, and the fourth one past the top
// of the 64-bit range. 2.0 is refused although its value is whole, because it is written as a real
// number.
INSTANTIATE_TEST_SUITE_P(
    Cases, WholeNumbers,
    testing::Values(IntegerCase{R"({"int": 2147483648, "int64": 0})",
                                "n.json:1:9: /int: expected an integer, got 2147483648"},
                    IntegerCase{R"({"int": -2147483649, "int64": 0})",
                                "n.json:1:9: /int: expected an integer, got -2147483649"},
                    IntegerCase{R"({"int": 1e84, "int64": 0})",
                                "n.json:1:9: /int: expected an integer, got 1e+84"},
                    IntegerCase{
                        R"({"int": 0, "int64": 9223372036854775808})",
                        "n.json:1:21: /int64: expected an integer, got 9223372036854775808"},
                    IntegerCase{R"({"int": 0, "int64": 2.0})",
                                "n.json:1:21: /int64: expected an integer, got 2.0"}));

TEST(JsonObjectReader, ReadsTheWholeIntegerRangesAndAnyString) {
    DataFileErrors errors("n.json");
    auto json = ParseDataJson(
        R"({"int": -2147483648, "int64": 9223372036854775807, "text": "", "name": ""})", errors);
    ASSERT_TRUE(json);
    JsonObjectReader root(*json, "", errors);
    // The outermost values must still be accepted, so the range checks may not be off by one.
    EXPECT_EQ(root.Int("int"), std::numeric_limits<int>::min());
    EXPECT_EQ(root.Int64("int64"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(root.Text("text"), "");
    // Text accepts an empty string where String refuses it, so only `name` is reported.
    EXPECT_EQ(root.String("name"), "");
    EXPECT_EQ(errors.Messages(), std::vector<std::string>{
                                     "n.json:1:72: /name: expected a non-empty string, got \"\""});
}

TEST(DataFileErrors, ProblemsBeforeAnyTextNameTheFileAlone) {
    DataFileErrors errors("gone.json");
    EXPECT_FALSE(ReadDataText("/nonexistent/gone.json", errors));
    // The message uses the name given to the error list, not the path that was read, and has no
    // line or column because there was no text to point into.
    EXPECT_EQ(errors.Messages(), std::vector<std::string>{"gone.json: file not found"});
}

}  // namespace
}  // namespace Engine
