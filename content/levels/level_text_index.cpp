/*
 * Maps places in a JSON text to line and column without building a tree. One pass notes where each
 * line starts, and an optional recursive scan notes the offset at which each value begins; lookups
 * then go from pointer to offset to position. The scan checks no syntax, so it needs text that has
 * already been parsed. The index keeps only a view, so the text must outlive it.
 */
#include "content/levels/level_text_index.h"

#include <algorithm>

#include "game/game_data/json_asset_reader.h"

namespace Shadehold::Content {

using GameData::JsonPathAppend;

TextIndex::TextIndex(std::string_view text, bool indexValues) : _text(text) {
    _lineStarts.push_back(0);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') _lineStarts.push_back(i + 1);
    }
    if (indexValues) ScanValue(SkipSpace(0), "", 0);
}

TextPosition TextIndex::PositionAt(size_t offset) const {
    offset = std::min(offset, _text.size());
    const auto next = std::upper_bound(_lineStarts.begin(), _lineStarts.end(), offset);
    const size_t line = size_t(next - _lineStarts.begin());  // 1-based
    return {int(line), int(offset - _lineStarts[line - 1]) + 1};
}

size_t TextIndex::OffsetOf(const std::string& pointer) const {
    std::string probe = pointer;
    while (true) {
        if (auto found = _offsets.find(probe); found != _offsets.end()) return found->second;
        if (probe.empty()) return 0;
        // Drops the last segment and tries the parent, so "/tasks/2/x" falls back to "/tasks/2". A
        // non-empty pointer must start with '/', as erase throws when no slash is found.
        probe.erase(probe.rfind('/'));
    }
}

bool TextIndex::IsPlainString(const std::string& pointer) const {
    const size_t start = OffsetOf(pointer);
    // A missing key resolves to its parent object, whose '{' fails this test.
    if (start >= _text.size() || _text[start] != '"') return false;
    const size_t end = SkipString(start);
    return _text.substr(start, end - start).find('\\') == std::string_view::npos;
}

size_t TextIndex::SkipSpace(size_t at) const {
    while (at < _text.size() &&
           (_text[at] == ' ' || _text[at] == '\t' || _text[at] == '\n' || _text[at] == '\r'))
        ++at;
    return at;
}

size_t TextIndex::SkipString(size_t at) const {
    for (++at; at < _text.size(); ++at) {
        if (_text[at] == '\\')
            ++at;
        else if (_text[at] == '"')
            return at + 1;
    }
    return at;
}

size_t TextIndex::SkipNested(size_t at) const {
    int depth = 0;
    for (; at < _text.size(); ++at) {
        const char c = _text[at];
        if (c == '"') {
            // Brackets inside a string must not change the depth; the -1 makes up for the loop's
            // own ++at.
            at = SkipString(at) - 1;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if ((c == '}' || c == ']') && --depth == 0) {
            return at + 1;
        }
    }
    return at;
}

size_t TextIndex::ScanValue(size_t at, const std::string& pointer, int depth) {
    // For {"a": [1, 2]} this stores "" at 0, "/a" at 6, "/a/0" at 7 and "/a/1" at 10.
    _offsets.emplace(pointer, at);
    if (at >= _text.size()) return at;
    const char open = _text[at];
    if (open == '"') return SkipString(at);
    // The container's own offset is stored by now, so lookups of anything inside it end there.
    if ((open == '{' || open == '[') && depth >= MaxDepth) return SkipNested(at);
    if (open != '{' && open != '[') {
        while (at < _text.size() && _text[at] != ',' && _text[at] != '}' && _text[at] != ']' &&
               _text[at] != ' ' && _text[at] != '\n' && _text[at] != '\r' && _text[at] != '\t')
            ++at;
        return at;
    }
    const char close = open == '{' ? '}' : ']';
    at = SkipSpace(at + 1);
    for (size_t index = 0; at < _text.size() && _text[at] != close; ++index) {
        std::string child;
        if (open == '{') {
            const size_t keyEnd = SkipString(at);
            // Keys with escapes are indexed by their raw text; the loader's keys have none.
            child = JsonPathAppend(pointer, _text.substr(at + 1, keyEnd - at - 2));
            at = SkipSpace(keyEnd);
            at = SkipSpace(at + 1);  // the ':'
        } else {
            child = JsonPathAppend(pointer, index);
        }
        at = SkipSpace(ScanValue(at, child, depth + 1));
        if (at < _text.size() && _text[at] == ',') at = SkipSpace(at + 1);
    }
    return at + 1;
}

}  // namespace Shadehold::Content
