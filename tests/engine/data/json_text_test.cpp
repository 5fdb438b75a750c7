/*
 * Hands ParseDataJson texts that it must refuse and checks the one message each gives, with its
 * line and column, then asks JsonTextIndex where values lie in a text. The refused texts share one
 * parameterised test, while each index test builds its own text and looks values up by JSON
 * Pointer paths.
 */
#include "engine/data/json_text.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/data/json_reader.h"

namespace Engine {
namespace {

using namespace std::string_literals;

// The text is a std::string because several cases hold a NUL: the s suffix keeps the bytes after
// it, where a plain literal would be cut at the first one.
struct HostileText {
    const char* name;
    std::string text;
    std::string error;  // the one expected message
};

class HostileJsonText : public testing::TestWithParam<HostileText> {};

TEST_P(HostileJsonText, IsRefusedAsMalformedAtItsPlace) {
    DataFileErrors errors("x.json");
    EXPECT_FALSE(ParseDataJson(GetParam().text, errors));
    // Comparing the whole list also fails a parse that adds a second message. In the first NUL
    // case the object fills columns 1 to 8, so the NUL is at 1:9.
    EXPECT_EQ(errors.Messages(), std::vector<std::string>{GetParam().error});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileJsonText,
    testing::Values(
        // Places count after the first mark, as an editor shows them.
        HostileText{"TwoByteOrderMarks", "\xEF\xBB\xBF\xEF\xBB\xBF{\"a\": 1}",
                    "x.json:1:1: malformed JSON: a second byte-order mark"},
        HostileText{"BytesAfterANul", "{\"a\": 1}\0{\"b\": 2}"s,
                    "x.json:1:9: malformed JSON: a NUL byte, which JSON text never holds"},
        HostileText{"ANulOnALaterLine", "{\"a\": 1}\n\0"s,
                    "x.json:2:1: malformed JSON: a NUL byte, which JSON text never holds"},
        HostileText{"ANulInsideAValue", "[1,\0 2]"s,
                    "x.json:1:4: malformed JSON: a NUL byte, which JSON text never holds"},
        HostileText{"ANulInsideAString", "{\"a\": \"x\0y\"}"s,
                    "x.json:1:9: malformed JSON: a NUL byte, which JSON text never holds"},
        // The first fault in text order is the one named.
        HostileText{"AnErrorBeforeANul", "{\"a\" 1}\0"s,
                    "x.json:1:6: malformed JSON: syntax error while parsing object separator - "
                    "unexpected number literal; expected ':'"},
        HostileText{"ANulBeforeDeepNesting", "[\0"s + std::string(100, '['),
                    "x.json:1:2: malformed JSON: a NUL byte, which JSON text never holds"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonTextIndex, IndexesKeysByTheirDecodedText) {
    const std::string text = "{\"a/b\": 1, \"a~b\": [true, {\"\\u0078\": null}], \"\": 2}";
    const JsonTextIndex index(text);
    EXPECT_EQ(index.OffsetOf("/a~1b"), text.find('1'));
    EXPECT_EQ(index.OffsetOf("/a~0b/1/x"), text.find("null"));
    EXPECT_EQ(index.OffsetOf("/a~0b/1/y"), text.find("{\"\\u"));  // the nearest parent
    // A lone slash names the member whose key is empty, not the root.
    EXPECT_EQ(index.OffsetOf("/"), text.find('2'));
    EXPECT_FALSE(index.FirstDuplicate());
}

TEST(JsonTextIndex, OutlivesTheTextItWasMadeFrom) {
    std::shared_ptr<const JsonTextIndex> index;
    {
        std::string text = "{\n  \"grid\": [\"ab\"]\n}";
        index = std::make_shared<const JsonTextIndex>(text);
        // Overwriting the characters before the string goes makes an index that still read them
        // answer wrongly instead of passing by luck.
        text.assign(text.size(), 'x');
    }
    EXPECT_EQ(index->PositionOf("/grid/0").line, 2);
    // Two spaces, the six characters of the quoted key, the colon, a space and the bracket fill
    // columns 1 to 11.
    EXPECT_EQ(index->PositionOf("/grid/0").column, 12);
    EXPECT_TRUE(index->IsPlainString("/grid/0"));
}

}  // namespace
}  // namespace Engine
