#pragma once
// Reading the saved JSON records: members are looked up by name and checked for type.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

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

// Reads member `name` of type T (std::string or bool) into `out`.
template <class T>
bool ReadMember(const nlohmann::json& record, const char* name, T& out, std::string& error) {
    auto found = record.find(name);
    bool typeOk = found != record.end() &&
                  (std::is_same_v<T, bool> ? found->is_boolean() : found->is_string());
    if (!typeOk) {
        error = found == record.end() ? std::string("member \"") + name + "\" is missing"
                                      : std::string("member \"") + name + "\" is not a " +
                                            (std::is_same_v<T, bool> ? "boolean" : "string");
        return false;
    }
    out = found->get<T>();
    return true;
}

}  // namespace Shadehold::GameData::Internal
