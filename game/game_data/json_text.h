#pragma once
// JSON texts with places: a checked parse that names the line and column of every fault,
// and an index from JSON pointers to where each value sits in the text. Shared by the data
// asset readers and the level loader, so every hand-edited file is held to the same rules:
// a leading UTF-8 byte-order mark is skipped, nesting deeper than MaxJsonDepth is refused
// before the library sees the text, numbers out of range are errors (never exceptions),
// and a key given twice in one object is refused at its second place.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Shadehold::GameData {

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
    // With `indexValues`, the text must be valid JSON (parse it first); without, only line
    // and column lookups work. The text must outlive the index.
    explicit JsonTextIndex(std::string_view text, bool indexValues = true);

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

    std::string_view _text;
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

// A parsed text and its index. `body` is the text after any byte-order mark: every offset
// and position counts in it, and it views the caller's text, which must outlive this.
struct ParsedJson {
    std::string_view body;
    nlohmann::json value;
    JsonTextIndex index;
};

std::variant<ParsedJson, JsonTextFault> ParseJsonText(std::string_view text);

// Data files are small; a far larger one is a mistake, not something to read into memory.
inline constexpr std::uintmax_t MaxDataFileBytes = 4 << 20;

// The whole of a data file, or what kept it from being read: "file not found", "not a
// regular file", "cannot be read", "larger than 4 MiB (... bytes)", "read error: ...".
struct DataFileText {
    std::optional<std::string> text;
    std::string problem;  // set when `text` is not
};
DataFileText ReadDataFile(const std::filesystem::path& file);

// The float a JSON number is stored as, when it is a number and fits a float (finite; very
// small magnitudes become 0, so range checks must look at the result, not the text).
std::optional<float> JsonToFloat(const nlohmann::json& value);

}  // namespace Shadehold::GameData
