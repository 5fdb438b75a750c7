/*
 * Turns the text of a data file into checked values and gathers what is wrong with it as messages
 * in a DataFileErrors. ParseDataJson parses the text and gives the errors its position index, so
 * that later messages carry a line and column. A JsonObjectReader then takes one object field by
 * field: each getter goes through Find, which notes the key as read, and a bad field is reported
 * and replaced by an empty value so reading goes on. RejectUnknownMembers comes last, since it
 * reports the keys no getter asked for.
 */
#include "engine/data/json_reader.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/data/data_file.h"

namespace Engine {

// Finds the line and column of `path` once PlaceIn has supplied the text's index; before that, as
// when the file could not be read, the message has only the file name. An empty path stands for
// the whole document and is left out of the message.
void DataFileErrors::Add(std::string_view path, std::string_view message) {
    if (_text) {
        const TextPosition at = _text->PositionOf(std::string(path));
        if (path.empty()) {
            AddAt(at, message);
        } else {
            AddAt(at, fmt::format("{}: {}", path, message));
        }
    } else if (path.empty()) {
        _messages.push_back(fmt::format("{}: {}", _fileName, message));  // the whole file
    } else {
        _messages.push_back(fmt::format("{}: {}: {}", _fileName, path, message));
    }
}

void DataFileErrors::AddAt(TextPosition at, std::string_view message) {
    _messages.push_back(fmt::format("{}:{}:{}: {}", _fileName, at.line, at.column, message));
}

std::optional<nlohmann::json> ParseDataJson(std::string_view text, DataFileErrors& errors) {
    auto parsed = ParseJsonText(text);
    if (auto* fault = std::get_if<JsonTextFault>(&parsed)) {
        if (fault->malformed) {
            errors.AddAt(fault->at, "malformed JSON: " + fault->message);
        } else if (fault->pointer.empty()) {
            errors.AddAt(fault->at, fault->message);
        } else {
            errors.AddAt(fault->at, fault->pointer + ": " + fault->message);
        }
        return std::nullopt;
    }
    ParsedJson& document = std::get<ParsedJson>(parsed);
    // The index has to be handed over before any field is read, or the messages about fields would
    // have no line and column.
    errors.PlaceIn(std::move(document.index));
    return std::move(document.value);
}

// Returns nothing when the read failed, with the reason already added to `errors`, so a caller
// need not report it again.
std::optional<std::string> ReadDataText(const std::filesystem::path& file, DataFileErrors& errors) {
    DataFileText read = ReadDataFile(file);
    if (!read.text) errors.Add("", read.problem);
    return std::move(read.text);
}

namespace {

// Writes `value` as JSON until `out` is longer than `limit`. Each level adds at least one
// character, so the depth of the walk is bounded by `limit`, whatever the value's depth.
void DescribeInto(const nlohmann::json& value, std::string& out, size_t limit) {
    if (out.size() > limit) return;
    if (!value.is_structured()) {
        // The replace handler puts a substitute character for invalid UTF-8, where the default one
        // would throw while an error message is being built.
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
            // The key becomes a JSON string value here, so it is written with quotes and escapes
            // like other strings.
            DescribeInto(item.key(), out, limit);
            out += ':';
        }
        DescribeInto(item.value(), out, limit);
    }
    out += object ? '}' : ']';
}

}  // namespace

std::string DescribeJsonValue(const nlohmann::json& value) {
    constexpr size_t Shown = 40;
    std::string text;
    DescribeInto(value, text, Shown);
    // The walk stops early only once the text is longer than the limit, so a shortened value is
    // sure to end in dots. Text of 40 characters stays whole; 41 become the first 37 and "...",
    // again 40.
    if (text.size() > Shown) text = text.substr(0, Shown - 3) + "...";
    return text;
}

namespace {

// Words the rule for an error message; an infinite bound counts as no bound. An exclusive minimum
// of 0 with a maximum of 1 gives "a number in (0, 1]", and a minimum of 1 alone gives "an integer
// >= 1".
std::string DescribeRule(NumberRule rule, bool integer) {
    std::string kind = integer ? "an integer" : "a number";
    bool hasMin = std::isfinite(rule.min);
    bool hasMax = std::isfinite(rule.max);
    if (hasMin && hasMax) {
        return fmt::format("{} in {}{}, {}]", kind, rule.minExclusive ? "(" : "[", rule.min,
                           rule.max);
    }
    if (hasMin) return fmt::format("{} {} {}", kind, rule.minExclusive ? ">" : ">=", rule.min);
    if (hasMax) return fmt::format("{} <= {}", kind, rule.max);
    return kind;
}

// The maximum is always inclusive; only the minimum can be exclusive. NaN fails the comparisons
// and so is out of range.
bool InRange(double value, NumberRule rule) {
    bool aboveMin = rule.minExclusive ? value > rule.min : value >= rule.min;
    return aboveMin && value <= rule.max;
}

}  // namespace

std::optional<float> ReadJsonFloat(const nlohmann::json& value, std::string_view path,
                                   NumberRule rule, DataFileErrors& errors) {
    // The rule holds for the float that is kept, not for the text: 1e-50 is kept as 0.
    const std::optional<float> number = JsonToFloat(value);
    // With an exclusive minimum of 0, 1e-50 is therefore refused: the kept 0 is not above 0,
    // though the message shows the number as written.
    if (!number || !InRange(double(*number), rule)) {
        errors.Add(path,
                   "expected " + DescribeRule(rule, false) + ", got " + DescribeJsonValue(value));
        return std::nullopt;
    }
    return number;
}

namespace {

// A whole number in [lowest, highest] that keeps `rule`.
std::optional<std::int64_t> ReadInteger(const nlohmann::json& value, std::string_view path,
                                        NumberRule rule, std::int64_t lowest, std::int64_t highest,
                                        DataFileErrors& errors) {
    // Above the signed range the library keeps a number unsigned only; it fits no int64_t.
    const bool whole =
        value.is_number_integer() &&
        !(value.is_number_unsigned() &&
          value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max()));
    // The 0 only fills in for a value that is not whole; the test below refuses that case first,
    // so it is never returned. A number written as 3.0 is a float to the library and is refused
    // too.
    const std::int64_t number = whole ? value.get<std::int64_t>() : 0;
    if (!whole || number < lowest || number > highest || !InRange(double(number), rule)) {
        errors.Add(path,
                   "expected " + DescribeRule(rule, true) + ", got " + DescribeJsonValue(value));
        return std::nullopt;
    }
    return number;
}

}  // namespace

std::optional<std::int64_t> ReadJsonInteger(const nlohmann::json& value, std::string_view path,
                                            NumberRule rule, DataFileErrors& errors) {
    return ReadInteger(value, path, rule, std::numeric_limits<std::int64_t>::min(),
                       std::numeric_limits<std::int64_t>::max(), errors);
}

// Keeps pointers to `value` and `errors`, so both must outlive the reader. A value that is not an
// object is reported once here; the null `_object` then silences the later reads, which would
// otherwise each report a missing field.
JsonObjectReader::JsonObjectReader(const nlohmann::json& value, std::string path,
                                   DataFileErrors& errors)
    : _object(value.is_object() ? &value : nullptr), _path(std::move(path)), _errors(&errors) {
    if (!_object) _errors->Add(_path, "expected an object, got " + DescribeJsonValue(value));
}

const nlohmann::json* JsonObjectReader::Find(std::string_view key) {
    if (!_object) return nullptr;
    // Noted before the lookup, so a field of the wrong type is not also reported as unknown later.
    _read.emplace(key);
    auto found = _object->find(key);
    if (found == _object->end()) {
        _errors->Add(PathOf(key), "required field is missing");
        return nullptr;
    }
    return &*found;
}

// The 0 returned on failure may itself break `rule`, so only the collected errors tell a caller
// whether the value can be used.
float JsonObjectReader::Float(std::string_view key, NumberRule rule) {
    const nlohmann::json* value = Find(key);
    if (!value) return 0;
    return ReadJsonFloat(*value, PathOf(key), rule, *_errors).value_or(0.0f);
}

int JsonObjectReader::Int(std::string_view key, NumberRule rule) {
    const nlohmann::json* value = Find(key);
    if (!value) return 0;
    // The limits are those of int, so the cast loses nothing: 2147483648 is reported where int has
    // 32 bits, not wrapped.
    return int(ReadInteger(*value, PathOf(key), rule, std::numeric_limits<int>::min(),
                           std::numeric_limits<int>::max(), *_errors)
                   .value_or(0));
}

std::int64_t JsonObjectReader::Int64(std::string_view key, NumberRule rule) {
    const nlohmann::json* value = Find(key);
    if (!value) return 0;
    return ReadJsonInteger(*value, PathOf(key), rule, *_errors).value_or(0);
}

std::string JsonObjectReader::String(std::string_view key) {
    const nlohmann::json* value = Find(key);
    if (!value) return {};
    // The type test must come first, because get_ref throws on a value that is not a string.
    if (!value->is_string() || value->get_ref<const std::string&>().empty()) {
        _errors->Add(PathOf(key), "expected a non-empty string, got " + DescribeJsonValue(*value));
        return {};
    }
    return value->get<std::string>();
}

// Unlike String, takes an empty string as a valid value, so an empty result alone does not mean
// failure.
std::string JsonObjectReader::Text(std::string_view key) {
    const nlohmann::json* value = Find(key);
    if (!value) return {};
    if (!value->is_string()) {
        _errors->Add(PathOf(key), "expected a string, got " + DescribeJsonValue(*value));
        return {};
    }
    return value->get<std::string>();
}

const nlohmann::json* JsonObjectReader::Value(std::string_view key) {
    return Find(key);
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

// The result points into the document being read and is valid only as long as that document is;
// null means the problem has been reported.
const nlohmann::json* JsonObjectReader::Array(std::string_view key) {
    const nlohmann::json* value = Find(key);
    if (!value) return nullptr;
    if (!value->is_array()) {
        _errors->Add(PathOf(key), "expected an array, got " + DescribeJsonValue(*value));
        return nullptr;
    }
    return value;
}

JsonObjectReader JsonObjectReader::Object(std::string_view key) {
    static const nlohmann::json absent = nlohmann::json::object();
    const nlohmann::json* value = Find(key);
    if (!value) {
        // Already reported: read on quietly from an empty stand-in.
        JsonObjectReader quiet(absent, PathOf(key), *_errors);
        // Built from a real object, the constructor reports nothing; clearing the pointer then
        // makes Find return before it can report each inner field as missing.
        quiet._object = nullptr;
        return quiet;
    }
    return JsonObjectReader(*value, PathOf(key), *_errors);
}

// For objects whose keys are themselves data. It marks each name as read, so a later
// RejectUnknownMembers accepts them all and checking the names is up to the caller.
std::vector<std::string> JsonObjectReader::MemberNames() {
    std::vector<std::string> names;
    if (!_object) return names;
    for (const auto& [name, value] : _object->items()) {
        _read.emplace(name);
        names.push_back(name);
    }
    return names;
}

// Call it after the last getter: a field not yet read by then is reported as unknown.
void JsonObjectReader::RejectUnknownMembers() {
    if (!_object) return;
    for (const auto& [name, value] : _object->items()) {
        if (!_read.contains(name)) _errors->Add(PathOf(name), "unknown field");
    }
}

}  // namespace Engine
