#include "engine/data/json_text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

using nlohmann::json;

JsonTextIndex::JsonTextIndex(std::string_view text) : _text(text) {
    _lineStarts.push_back(0);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') _lineStarts.push_back(i + 1);
    }
    Scan();
}

TextPosition JsonTextIndex::PositionAt(size_t offset) const {
    offset = std::min(offset, _text.size());
    const auto next = std::upper_bound(_lineStarts.begin(), _lineStarts.end(), offset);
    const size_t line = size_t(next - _lineStarts.begin());  // 1-based
    return {int(line), int(offset - _lineStarts[line - 1]) + 1};
}

size_t JsonTextIndex::OffsetOf(const std::string& pointer) const {
    std::string_view probe = pointer;
    while (true) {
        if (auto found = _offsets.find(probe); found != _offsets.end()) return found->second;
        if (probe.empty()) return 0;
        probe = probe.substr(0, probe.rfind('/'));
    }
}

bool JsonTextIndex::IsPlainString(const std::string& pointer) const {
    const size_t start = OffsetOf(pointer);
    if (start >= _text.size() || _text[start] != '"') return false;
    const size_t end = SkipString(start);
    return std::string_view(_text).substr(start, end - start).find('\\') == std::string_view::npos;
}

size_t JsonTextIndex::SkipSpace(size_t at) const {
    while (at < _text.size() &&
           (_text[at] == ' ' || _text[at] == '\t' || _text[at] == '\n' || _text[at] == '\r'))
        ++at;
    return at;
}

size_t JsonTextIndex::SkipString(size_t at) const {
    for (++at; at < _text.size(); ++at) {
        if (_text[at] == '\\')
            ++at;
        else if (_text[at] == '"')
            return at + 1;
    }
    return at;
}

size_t JsonTextIndex::SkipScalar(size_t at) const {
    while (at < _text.size() && _text[at] != ',' && _text[at] != '}' && _text[at] != ']' &&
           _text[at] != ' ' && _text[at] != '\n' && _text[at] != '\r' && _text[at] != '\t')
        ++at;
    return at;
}

std::string JsonTextIndex::KeyText(size_t at, size_t end) const {
    const std::string_view quoted = std::string_view(_text).substr(at, end - at);
    if (quoted.find('\\') == std::string_view::npos) {
        return std::string(quoted.substr(1, quoted.size() >= 2 ? quoted.size() - 2 : 0));
    }
    // The text was parsed already, so the library decodes the escapes of a valid literal.
    const json decoded = json::parse(quoted, nullptr, false);
    return decoded.is_string() ? decoded.get<std::string>() : std::string(quoted);
}

std::string JsonPathAppend(std::string_view path, std::string_view key) {
    std::string out(path);
    out += '/';
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string JsonPathAppend(std::string_view path, size_t index) {
    return fmt::format("{}/{}", path, index);
}

// An explicit stack rather than recursion: the depth of the text is not ours to choose.
void JsonTextIndex::Scan() {
    struct Open {
        std::string pointer;
        bool object = false;
        size_t count = 0;
        std::map<std::string, size_t, std::less<>> keys;  // decoded key -> offset of its quote
    };
    std::vector<Open> open;
    std::string pointer;
    size_t at = SkipSpace(0);
    while (at < _text.size()) {
        // A value starts at `at`, named `pointer`.
        _offsets.emplace(pointer, at);
        const char c = _text[at];
        if (c == '{' || c == '[') {
            open.push_back({pointer, c == '{', 0, {}});
            at = SkipSpace(at + 1);
        } else {
            at = SkipSpace(c == '"' ? SkipString(at) : SkipScalar(at));
            if (open.empty()) return;
            if (at < _text.size() && _text[at] == ',') at = SkipSpace(at + 1);
        }
        // Close what ends here; each close may be followed by a ',' and another member.
        while (!open.empty() && at < _text.size() && (_text[at] == '}' || _text[at] == ']')) {
            open.pop_back();
            at = SkipSpace(at + 1);
            if (at < _text.size() && _text[at] == ',') at = SkipSpace(at + 1);
        }
        if (open.empty() || at >= _text.size()) return;
        Open& parent = open.back();
        if (parent.object) {
            const size_t keyEnd = SkipString(at);
            std::string key = KeyText(at, keyEnd);
            pointer = JsonPathAppend(parent.pointer, key);
            auto [first, fresh] = parent.keys.emplace(std::move(key), at);
            if (!fresh && !_duplicate) _duplicate = DuplicateKey{pointer, at, first->second};
            at = SkipSpace(SkipSpace(keyEnd) + 1);  // past the ':'
        } else {
            pointer = JsonPathAppend(parent.pointer, parent.count);
        }
        ++parent.count;
    }
}

namespace {

// The offset of the bracket that opens a level past `maxDepth`, outside strings.
std::optional<size_t> NestingPast(std::string_view text, int maxDepth) {
    int depth = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '"') {
            for (++at; at < text.size() && text[at] != '"'; ++at) {
                if (text[at] == '\\') ++at;
            }
        } else if (c == '{' || c == '[') {
            if (++depth > maxDepth) return at;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return std::nullopt;
}

// The library's message without its "[json.exception.x.n] " tag and its own place
// ("parse error at line 3, column 3: "); the place is given in ours.
std::string LibraryDetail(std::string what) {
    if (what.starts_with("[json.exception.")) {
        if (auto end = what.find("] "); end != std::string::npos) what.erase(0, end + 2);
    }
    if (what.starts_with("parse error")) {
        if (auto colon = what.find(": "); colon != std::string::npos) what.erase(0, colon + 2);
    }
    // The library quotes what it last read, which may be any bytes at all.
    std::string shown;
    for (const char c : what) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f) {
            shown += c;
        } else {
            shown += fmt::format("\\x{:02x}", byte);
        }
    }
    return shown;
}

// The library's own tree builder, told to report rather than throw, keeping where the
// first fault was: syntax faults carry their byte, and a number out of range ends at the
// reported position.
class PlacedDomParser : public nlohmann::detail::json_sax_dom_parser<json> {
public:
    explicit PlacedDomParser(json& root) : json_sax_dom_parser(root, false) {}

    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& error) {
        if constexpr (std::is_same_v<Exception, json::parse_error>) {
            offset = error.byte > 0 ? error.byte - 1 : 0;
        } else {
            offset = position - std::min(position, token.size());
        }
        message = LibraryDetail(error.what());
        json_sax_dom_parser::parse_error(position, token, error);
        return false;
    }

    size_t offset = 0;
    std::optional<std::string> message;
};

}  // namespace

std::variant<ParsedJson, JsonTextFault> ParseJsonText(std::string_view text) {
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(ByteOrderMark)) text.remove_prefix(ByteOrderMark.size());
    // Faults are rare: their place is counted out when one is found.
    const auto placeOf = [&](size_t offset) {
        offset = std::min(offset, text.size());
        const std::string_view before = text.substr(0, offset);
        const size_t lineStart = before.rfind('\n') + 1;  // 0 when there is none
        return TextPosition{int(std::count(before.begin(), before.end(), '\n')) + 1,
                            int(offset - lineStart) + 1};
    };
    // The library skips a mark of its own at the start and stops at a NUL byte as if the
    // text ended there, so both would pass unseen; the first fault in text order is named.
    if (text.starts_with(ByteOrderMark)) {
        return JsonTextFault{placeOf(0), "", "a second byte-order mark"};
    }
    const size_t nul = text.find('\0');

    if (auto deep = NestingPast(text, MaxJsonDepth); deep && *deep < nul) {
        return JsonTextFault{placeOf(*deep), "",
                             fmt::format("nested deeper than {} levels", MaxJsonDepth), false};
    }
    json value;
    PlacedDomParser builder(value);
    try {
        json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const json::exception& error) {
        // Not expected with a reporting builder; still a fault of the text, never a crash.
        if (!builder.message) builder.message = LibraryDetail(error.what());
    }
    if (builder.message && builder.offset < nul) {
        return JsonTextFault{placeOf(builder.offset), "", *builder.message};
    }
    if (nul != std::string_view::npos) {
        return JsonTextFault{placeOf(nul), "", "a NUL byte, which JSON text never holds"};
    }

    ParsedJson parsed{std::move(value), std::make_shared<const JsonTextIndex>(text)};
    if (const auto& twice = parsed.index->FirstDuplicate()) {
        const TextPosition first = parsed.index->PositionAt(twice->firstOffset);
        return JsonTextFault{parsed.index->PositionAt(twice->offset), twice->pointer,
                             fmt::format("a key given twice in one object (the first is at {}:{})",
                                         first.line, first.column),
                             false};
    }
    return parsed;
}

std::optional<float> JsonToFloat(const json& value) {
    if (!value.is_number()) return std::nullopt;
    const double number = value.get<double>();
    // Converting a double outside float's range is undefined, so test before converting.
    if (!std::isfinite(number) || std::fabs(number) > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    return float(number);
}

}  // namespace Engine
