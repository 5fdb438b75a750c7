#pragma once
// JSON texts with places: a checked parse that names the line and column of every fault,
// and an index from JSON pointers to where each value sits in the text. Shared by the data
// asset readers and the level loader, so every hand-edited file is held to the same rules:
// a leading UTF-8 byte-order mark is skipped, nesting deeper than MaxJsonDepth is refused
// before the library sees the text, numbers out of range are errors (never exceptions),
// a key given twice in one object is refused at its second place, and so are a second
// byte-order mark and a NUL byte, which the library would take for the end of the text.

#include <cstddef>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Engine {

// No data file nests more than a few levels; anything far deeper is hostile or broken.
inline constexpr int MaxJsonDepth = 64;

struct TextPosition {
    int line = 1;    // 1-based
    int column = 1;  // 1-based, in bytes
};

// A key given twice in one object: where the second one is and where the first was.
struct DuplicateKey {
    std::string pointer;  // of the member, escaped (RFC 6901)
    size_t offset = 0;    // of the second key's opening quote
    size_t firstOffset = 0;
};

class JsonTextIndex {
public:
    // The text must be valid JSON (parse it first). The index keeps its own copy of it, so
    // places can be looked up for as long as the index lives.
    explicit JsonTextIndex(std::string_view text);

    TextPosition PositionAt(size_t offset) const;
    // Offset of the value at `pointer` (keys decoded, then escaped as RFC 6901 says); for a
    // pointer that names no value (a missing key), the offset of its nearest existing parent.
    size_t OffsetOf(const std::string& pointer) const;
    TextPosition PositionOf(const std::string& pointer) const {
        return PositionAt(OffsetOf(pointer));
    }
    // True when the string value at `pointer` holds no backslash escape.
    bool IsPlainString(const std::string& pointer) const;
    // The first key, in text order, that its object already had.
    const std::optional<DuplicateKey>& FirstDuplicate() const { return _duplicate; }

private:
    void Scan();
    size_t SkipSpace(size_t at) const;
    size_t SkipString(size_t at) const;  // `at` on the opening quote; returns past the closing one
    size_t SkipScalar(size_t at) const;
    std::string KeyText(size_t at, size_t end) const;  // the decoded key between quotes

    std::string _text;
    std::vector<size_t> _lineStarts;
    std::map<std::string, size_t, std::less<>> _offsets;
    std::optional<DuplicateKey> _duplicate;
};

struct JsonTextFault {
    TextPosition at;
    std::string pointer;    // of the value at fault when it has one, else empty
    std::string message;    // what is wrong, without the file or place
    bool malformed = true;  // a syntax fault (callers say "malformed JSON"), not a structure one
};

// A parsed text and the index of the text after any byte-order mark: every offset and
// position counts in it. Shared, so messages made later can still name places.
struct ParsedJson {
    nlohmann::json value;
    std::shared_ptr<const JsonTextIndex> index;
};

std::variant<ParsedJson, JsonTextFault> ParseJsonText(std::string_view text);

// RFC 6901 pointers built a step at a time: "/a~1b/3" for key "a/b", then index 3.
std::string JsonPathAppend(std::string_view path, std::string_view key);
std::string JsonPathAppend(std::string_view path, size_t index);

// The float a JSON number is stored as, when it is a number and fits a float (finite; very
// small magnitudes become 0, so range checks must look at the result, not the text).
std::optional<float> JsonToFloat(const nlohmann::json& value);

}  // namespace Engine
