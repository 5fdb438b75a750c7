#pragma once
// Where things sit in a level file's text: line and column of a byte offset, and the offset
// of each JSON value by its JSON pointer. Internal to the level loader.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Shadehold::Content {

struct TextPosition {
    int line = 1;    // 1-based
    int column = 1;  // 1-based, in bytes
};

class TextIndex {
public:
    // With `indexValues`, the text must be valid JSON (parse it first).
    explicit TextIndex(std::string_view text, bool indexValues = true);

    TextPosition PositionAt(size_t offset) const;
    // Offset of the value at `pointer`; for a pointer that names no value (a missing key),
    // the offset of its nearest existing parent.
    size_t OffsetOf(const std::string& pointer) const;
    TextPosition PositionOf(const std::string& pointer) const {
        return PositionAt(OffsetOf(pointer));
    }
    // True when the string value at `pointer` holds no backslash escape.
    bool IsPlainString(const std::string& pointer) const;

private:
    // Values nested deeper than this are skipped, not indexed (a level file nests 4 deep).
    static constexpr int MaxDepth = 16;
    size_t ScanValue(size_t at, const std::string& pointer, int depth);
    size_t SkipNested(size_t at) const;  // `at` on '{' or '['; returns past its match
    size_t SkipSpace(size_t at) const;
    size_t SkipString(size_t at) const;  // `at` on the opening quote; returns past the closing one

    std::string_view _text;
    std::vector<size_t> _lineStarts;
    std::unordered_map<std::string, size_t> _offsets;
};

}  // namespace Shadehold::Content
