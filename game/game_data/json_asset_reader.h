#pragma once
// Reading data files in JSON with exact error reports: every problem names the file and the
// JSON path of the value (RFC 6901 pointer, e.g. /hideGameModeConfig/TotalPlayTime), and
// malformed JSON names the line and column. Readers collect every problem of a file rather
// than stop at the first.

#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_data/asset_load.h"

namespace Shadehold::GameData {

// The problems found in one data file. Messages read "<file>: <path>: <what is wrong>",
// "<file>: <what is wrong>" (the file as a whole) or
// "<file>:<line>:<column>: malformed JSON: <what>".
class AssetErrors {
public:
    explicit AssetErrors(std::string fileName) : _fileName(std::move(fileName)) {}

    void Add(std::string_view path, std::string_view message);
    void AddAt(int line, int column, std::string_view message);
    bool Empty() const { return _messages.empty(); }
    const std::vector<std::string>& Messages() const { return _messages; }
    const std::string& FileName() const { return _fileName; }

private:
    std::string _fileName;
    std::vector<std::string> _messages;
};

// Parses `text` by the rules of json_text.h; malformed JSON, nesting too deep and a key
// given twice are reported with their line and column (both from 1).
std::optional<nlohmann::json> ParseJsonAsset(std::string_view text, AssetErrors& errors);
// The whole text of `file`; a missing, unreadable or oversized file is reported.
std::optional<std::string> ReadAssetText(const std::filesystem::path& file, AssetErrors& errors);
// Reads and parses `file`; a missing or unreadable file is reported as well.
std::optional<nlohmann::json> ReadJsonAsset(const std::filesystem::path& file, AssetErrors& errors);

// The failed load of a file: no asset, and its problems.
template <class T>
AssetLoad<T> FailedLoad(const AssetErrors& errors) {
    return {nullptr, errors.Messages()};
}
// Reads `file` and hands its text and name to `parse`; a file that cannot be read fails
// with its problem.
template <class T, class Parse>
AssetLoad<T> LoadAssetFile(const std::filesystem::path& file, Parse&& parse) {
    AssetErrors errors(file.string());
    std::optional<std::string> text = ReadAssetText(file, errors);
    if (!text) return FailedLoad<T>(errors);
    return parse(*text, file.string());
}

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

std::string JsonPathAppend(std::string_view path, std::string_view key);
std::string JsonPathAppend(std::string_view path, size_t index);
// A short text of a JSON value for messages ("abc" quoted, long values cut).
std::string DescribeJsonValue(const nlohmann::json& value);

// Reads the members of one JSON object. A read of a missing member or of a value of the
// wrong type or range reports it and returns a zero value; so the caller reads on, and
// checks AssetErrors::Empty() at the end. A reader of something that is not an object
// reports that once and nothing about its members.
class JsonObjectReader {
public:
    JsonObjectReader(const nlohmann::json& value, std::string path, AssetErrors& errors);

    float Float(std::string_view key, NumberRule rule = AnyNumber);
    int Int(std::string_view key, NumberRule rule = AnyNumber);
    // A non-empty string.
    std::string String(std::string_view key);
    bool Bool(std::string_view key);
    // The array under `key`, or null (reported) when missing or not an array.
    const nlohmann::json* Array(std::string_view key);
    // The object under `key`; missing or not an object is reported.
    JsonObjectReader Object(std::string_view key);
    // Every member name, all counted as read (for objects keyed by name).
    std::vector<std::string> MemberNames();
    // Reports each member that no read asked for (a misspelt field name, for example).
    void RejectUnknownMembers();

    bool IsObject() const { return _object != nullptr; }
    std::string PathOf(std::string_view key) const { return JsonPathAppend(_path, key); }
    const std::string& Path() const { return _path; }
    AssetErrors& Errors() const { return *_errors; }

private:
    const nlohmann::json* Find(std::string_view key);

    const nlohmann::json* _object;
    std::string _path;
    AssetErrors* _errors;
    std::set<std::string, std::less<>> _read;
};

}  // namespace Shadehold::GameData
