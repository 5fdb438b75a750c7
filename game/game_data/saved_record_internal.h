#pragma once
// Reading the saved JSON records: members are looked up by name and checked for type. A
// member that is missing or of the wrong type keeps its default and is reported; the others
// are read, so one damaged member loses nothing else.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Shadehold::GameData::Internal {

inline std::optional<nlohmann::json> ParseRecord(std::string_view text, std::string& error) {
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!parsed.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    return parsed;
}

// Reads member `name` of type T (std::string or bool) into `out`; a missing or wrong-typed
// member leaves `out` as it is and is added to `problems`.
template <class T>
void ReadMember(const nlohmann::json& record, const char* name, T& out,
                std::vector<std::string>& problems) {
    auto found = record.find(name);
    if (found == record.end()) {
        problems.push_back(std::string("member \"") + name + "\" is missing");
        return;
    }
    if (std::is_same_v<T, bool> ? !found->is_boolean() : !found->is_string()) {
        problems.push_back(std::string("member \"") + name + "\" is not a " +
                           (std::is_same_v<T, bool> ? "boolean" : "string"));
        return;
    }
    out = found->get<T>();
}

}  // namespace Shadehold::GameData::Internal
