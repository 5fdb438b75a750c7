/*
 * Takes a data file from text to parsed JSON to typed values, gathering problems in one
 * AssetErrors along the way. JsonObjectReader does the last step: its typed reads go through Find,
 * which notes the key as read, and nested readers report to the same list under a longer path.
 * Failed reads return zero values, so results count only if the list is empty at the end. Readers
 * hold pointers to the JSON and the error list, so both must outlive them.
 */
#include "game/game_data/json_asset_reader.h"

#include <fmt/format.h>

#include <cmath>

#include "game/game_data/json_text.h"

namespace Shadehold::GameData {

void AssetErrors::Add(std::string_view path, std::string_view message) {
    if (path.empty()) {
        _messages.push_back(fmt::format("{}: {}", _fileName, message));  // the whole file
    } else {
        _messages.push_back(fmt::format("{}: {}: {}", _fileName, path, message));
    }
}

void AssetErrors::AddAt(int line, int column, std::string_view message) {
    _messages.push_back(fmt::format("{}:{}:{}: {}", _fileName, line, column, message));
}

std::optional<nlohmann::json> ParseJsonAsset(std::string_view text, AssetErrors& errors) {
    auto parsed = ParseJsonText(text);
    if (auto* fault = std::get_if<JsonTextFault>(&parsed)) {
        if (fault->malformed) {
            errors.AddAt(fault->at.line, fault->at.column, "malformed JSON: " + fault->message);
        } else if (fault->pointer.empty()) {
            // A fault without a pointer belongs to no particular member, so the message leaves the
            // path out.
            errors.AddAt(fault->at.line, fault->at.column, fault->message);
        } else {
            errors.AddAt(fault->at.line, fault->at.column, fault->pointer + ": " + fault->message);
        }
        return std::nullopt;
    }
    // Moves the document out of the local result instead of copying the whole tree.
    return std::move(std::get<ParsedJson>(parsed).value);
}

std::optional<std::string> ReadAssetText(const std::filesystem::path& file, AssetErrors& errors) {
    DataFileText read = ReadDataFile(file);
    if (!read.text) errors.Add("", read.problem);
    return std::move(read.text);
}

std::optional<nlohmann::json> ReadJsonAsset(const std::filesystem::path& file,
                                            AssetErrors& errors) {
    auto text = ReadAssetText(file, errors);
    if (!text) return std::nullopt;
    return ParseJsonAsset(*text, errors);
}

// Escapes the two characters that have a meaning in a JSON pointer, so a key cannot be mistaken
// for two steps: "a/b~c" under "/x" becomes "/x/a~1b~0c".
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

namespace {

// Writes `value` as JSON until `out` is longer than `limit`. Each level adds at least one
// character, so the depth of the walk is bounded by `limit`, whatever the value's depth.
void DescribeInto(const nlohmann::json& value, std::string& out, size_t limit) {
    if (out.size() > limit) return;
    if (!value.is_structured()) {
        // By default dump throws on invalid UTF-8. Replacing the bad bytes lets a message be built
        // for any string.
        out += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return;
    }
    const bool object = value.is_object();
    out += object ? '{' : '[';
    bool first = true;
    for (auto item = value.begin(); item != value.end() && out.size() <= limit; ++item) {
        if (!first) out += ',';
        first = false;
        if (object) {
            // The key is converted to a JSON string value, so it comes out quoted and escaped like
            // any other string.
            DescribeInto(item.key(), out, limit);
            out += ':';
        }
        DescribeInto(item.value(), out, limit);
    }
    // Written even when the limit ended the loop. The text is then already too long, and the
    // caller cuts it.
    out += object ? '}' : ']';
}

}  // namespace

std::string DescribeJsonValue(const nlohmann::json& value) {
    constexpr size_t Shown = 40;
    std::string text;
    DescribeInto(value, text, Shown);
    // Text of 40 bytes stays whole, while 41 bytes become the first 37 plus three dots, 40 again.
    if (text.size() > Shown) text = text.substr(0, Shown - 3) + "...";
    return text;
}

namespace {

std::string DescribeRule(NumberRule rule, bool integer) {
    std::string kind = integer ? "an integer" : "a number";
    bool hasMin = std::isfinite(rule.min);
    bool hasMax = std::isfinite(rule.max);
    if (hasMin && hasMax) {
        // The maximum is always inclusive, so only the opening bracket varies.
        return fmt::format("{} in {}{}, {}]", kind, rule.minExclusive ? "(" : "[", rule.min,
                           rule.max);
    }
    if (hasMin) return fmt::format("{} {} {}", kind, rule.minExclusive ? ">" : ">=", rule.min);
    if (hasMax) return fmt::format("{} <= {}", kind, rule.max);
    return kind;
}

// NaN fails every comparison here, so it is out of range even for AnyNumber.
bool InRange(double value, NumberRule rule) {
    bool aboveMin = rule.minExclusive ? value > rule.min : value >= rule.min;
    return aboveMin && value <= rule.max;
}

}  // namespace

// For a value that is not an object, _object stays null. That one report is then enough, because
// Find, MemberNames and RejectUnknownMembers all return early on null.
JsonObjectReader::JsonObjectReader(const nlohmann::json& value, std::string path,
                                   AssetErrors& errors)
    : _object(value.is_object() ? &value : nullptr), _path(std::move(path)), _errors(&errors) {
    if (!_object) _errors->Add(_path, "expected an object, got " + DescribeJsonValue(value));
}

const nlohmann::json* JsonObjectReader::Find(std::string_view key) {
    if (!_object) return nullptr;
    // Noted before the lookup and before any type check, so a member with a wrong value is not
    // reported a second time as unknown.
    _read.emplace(key);
    auto found = _object->find(key);
    if (found == _object->end()) {
        _errors->Add(PathOf(key), "required field is missing");
        return nullptr;
    }
    return &*found;
}

float JsonObjectReader::Float(std::string_view key, NumberRule rule) {
    const nlohmann::json* value = Find(key);
    if (!value) return 0;
    // The rule holds for the float that is kept, not for the text: 1e-50 is kept as 0.
    const std::optional<float> number = JsonToFloat(*value);
    // Under Positive, 1e-50 is therefore rejected: the kept float is 0, which is not above 0.
    if (!number || !InRange(double(*number), rule)) {
        _errors->Add(PathOf(key), "expected " + DescribeRule(rule, false) + ", got " +
                                      DescribeJsonValue(*value));
        return 0;
    }
    return *number;
}

int JsonObjectReader::Int(std::string_view key, NumberRule rule) {
    const nlohmann::json* value = Find(key);
    if (!value) return 0;
    // The caller's rule may be wider than int, as AnyNumber is, so the int range is checked
    // separately. Without it, 3000000000 would reach the conversion below and not fit.
    NumberRule fits{.min = double(std::numeric_limits<int>::min()),
                    .max = double(std::numeric_limits<int>::max())};
    // The type test comes first because get throws on a value that is not a number. It also turns
    // down 2.0, which the parser holds as a float.
    if (!value->is_number_integer() || !InRange(value->get<double>(), rule) ||
        !InRange(value->get<double>(), fits)) {
        _errors->Add(PathOf(key),
                     "expected " + DescribeRule(rule, true) + ", got " + DescribeJsonValue(*value));
        return 0;
    }
    return value->get<int>();
}

std::string JsonObjectReader::String(std::string_view key) {
    const nlohmann::json* value = Find(key);
    if (!value) return {};
    // get_ref throws on a value of another type, so is_string has to be tested first.
    if (!value->is_string() || value->get_ref<const std::string&>().empty()) {
        _errors->Add(PathOf(key), "expected a non-empty string, got " + DescribeJsonValue(*value));
        return {};
    }
    return value->get<std::string>();
}

bool JsonObjectReader::Bool(std::string_view key) {
    const nlohmann::json* value = Find(key);
    if (!value) return false;
    if (!value->is_boolean()) {
        _errors->Add(PathOf(key), "expected true or false, got " + DescribeJsonValue(*value));
        return false;
    }
    return value->get<bool>();
}

const nlohmann::json* JsonObjectReader::Array(std::string_view key) {
    const nlohmann::json* value = Find(key);
    if (!value) return nullptr;
    if (!value->is_array()) {
        _errors->Add(PathOf(key), "expected an array, got " + DescribeJsonValue(*value));
        return nullptr;
    }
    return value;
}

// A member that is present but not an object goes to the constructor, which reports it. Only a
// missing member needs the quiet reader.
JsonObjectReader JsonObjectReader::Object(std::string_view key) {
    // Static, so the reference handed to the returned reader stays valid after this call.
    static const nlohmann::json absent = nlohmann::json::object();
    const nlohmann::json* value = Find(key);
    if (!value) {
        // Already reported: read on quietly from an empty stand-in.
        JsonObjectReader quiet(absent, PathOf(key), *_errors);
        // Clearing the pointer silences the reader. With the empty object left in place, each
        // later read would report another missing field.
        quiet._object = nullptr;
        return quiet;
    }
    return JsonObjectReader(*value, PathOf(key), *_errors);
}

std::vector<std::string> JsonObjectReader::MemberNames() {
    std::vector<std::string> names;
    if (!_object) return names;
    for (const auto& [name, value] : _object->items()) {
        // The names are data here, not a fixed set of fields, so none of them may count as unknown
        // later.
        _read.emplace(name);
        names.push_back(name);
    }
    return names;
}

// Call this after all the reads of the object, since a field not yet asked for is reported as
// unknown.
void JsonObjectReader::RejectUnknownMembers() {
    if (!_object) return;
    for (const auto& [name, value] : _object->items()) {
        if (!_read.contains(name)) _errors->Add(PathOf(name), "unknown field");
    }
}

}  // namespace Shadehold::GameData
