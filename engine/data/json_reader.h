#pragma once
// Reading data files in JSON with exact error reports: every problem names the file, the line
// and column of the value in the text and its JSON path (RFC 6901 pointer, e.g.
// /hideGameModeConfig/TotalPlayTime). Readers collect every problem of a file rather than
// stop at the first, and report each fault once.

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/json_text.h"

namespace Engine {

// The problems found in one data file. Messages read "<file>:<line>:<column>: <path>: <what
// is wrong>" once the text is placed (ParseDataJson does that), "<file>: <path>: <what>"
// before, "<file>: <what is wrong>" (the file as a whole) or
// "<file>:<line>:<column>: malformed JSON: <what>".
class DataFileErrors {
public:
    explicit DataFileErrors(std::string fileName) : _fileName(std::move(fileName)) {}

    // From now on a problem at a path names the place of its value in `text` (for a missing
    // member, the place of the object that lacks it).
    void PlaceIn(std::shared_ptr<const JsonTextIndex> text) { _text = std::move(text); }

    void Add(std::string_view path, std::string_view message);
    void AddAt(TextPosition at, std::string_view message);
    bool Empty() const { return _messages.empty(); }
    size_t Count() const { return _messages.size(); }
    const std::vector<std::string>& Messages() const { return _messages; }
    const std::string& FileName() const { return _fileName; }

private:
    std::string _fileName;
    std::shared_ptr<const JsonTextIndex> _text;
    std::vector<std::string> _messages;
};

// Parses `text` by the rules of json_text.h and places every later problem in it; malformed
// JSON, nesting too deep and a key given twice are reported with their line and column.
std::optional<nlohmann::json> ParseDataJson(std::string_view text, DataFileErrors& errors);
// The whole text of `file`; a missing, unreadable or oversized file is reported.
std::optional<std::string> ReadDataText(const std::filesystem::path& file, DataFileErrors& errors);

// Allowed range of a number, bounds included unless `minExclusive`. Float reads check the
// float that is kept, and never accept a number beyond float's range.
struct NumberRule {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    bool minExclusive = false;
};
inline constexpr NumberRule AnyNumber{};
inline constexpr NumberRule NonNegative{.min = 0};
inline constexpr NumberRule Positive{.min = 0, .minExclusive = true};
inline constexpr NumberRule Probability{.min = 0, .max = 1};

// A short text of a JSON value for messages ("abc" quoted, long values cut).
std::string DescribeJsonValue(const nlohmann::json& value);

// One value at `path` (an array's item, say), checked as JsonObjectReader checks members:
// a value of the wrong type or range is reported and gives nothing.
std::optional<float> ReadJsonFloat(const nlohmann::json& value, std::string_view path,
                                   NumberRule rule, DataFileErrors& errors);
// A whole number that fits int64_t and the rule; 2.0 and 1e84 are not whole numbers here.
std::optional<std::int64_t> ReadJsonInteger(const nlohmann::json& value, std::string_view path,
                                            NumberRule rule, DataFileErrors& errors);

// Reads the members of one JSON object. A read of a missing member or of a value of the
// wrong type or range reports it and returns a zero value; so the caller reads on, and
// checks DataFileErrors::Empty() at the end. A reader of something that is not an object
// reports that once and nothing about its members.
class JsonObjectReader {
public:
    JsonObjectReader(const nlohmann::json& value, std::string path, DataFileErrors& errors);

    float Float(std::string_view key, NumberRule rule = AnyNumber);
    int Int(std::string_view key, NumberRule rule = AnyNumber);
    std::int64_t Int64(std::string_view key, NumberRule rule = AnyNumber);
    // A non-empty string.
    std::string String(std::string_view key);
    // Any string, the empty one too.
    std::string Text(std::string_view key);
    bool Bool(std::string_view key);
    // The array under `key`, or null (reported) when missing or not an array.
    const nlohmann::json* Array(std::string_view key);
    // The object under `key`; missing or not an object is reported.
    JsonObjectReader Object(std::string_view key);
    // The value under `key` as it is, or null (reported) when missing.
    const nlohmann::json* Value(std::string_view key);
    // Every member name, all counted as read (for objects keyed by name).
    std::vector<std::string> MemberNames();
    // Reports each member that no read asked for (a misspelt field name, for example).
    void RejectUnknownMembers();

    bool IsObject() const { return _object != nullptr; }
    std::string PathOf(std::string_view key) const { return JsonPathAppend(_path, key); }
    const std::string& Path() const { return _path; }
    DataFileErrors& Errors() const { return *_errors; }

private:
    const nlohmann::json* Find(std::string_view key);

    const nlohmann::json* _object;
    std::string _path;
    DataFileErrors* _errors;
    std::set<std::string, std::less<>> _read;
};

}  // namespace Engine
