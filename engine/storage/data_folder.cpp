/*
 * Tries the sources of the save folder in a fixed order and returns at the first usable one,
 * reading variables through a callable that a caller can replace.
 */
#include "engine/storage/data_folder.h"

#include <cstdlib>

namespace Engine {

std::optional<std::string> SystemEnvironment(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    if (!value) return std::nullopt;
    return std::string(value);
}

std::filesystem::path ResolveDataFolder(std::string_view commandLineDir,
                                        const EnvironmentLookup& environment) {
    namespace fs = std::filesystem;
    if (!commandLineDir.empty()) return fs::path(commandLineDir);
    // Treats an empty variable as unset, so an empty HOME falls through to the relative folder.
    auto set = [&](std::string_view name) -> std::optional<std::string> {
        auto value = environment(name);
        if (value && value->empty()) return std::nullopt;
        return value;
    };
    // Used as given: /a stays /a, whereas XDG_DATA_HOME=/a gives /a/shadehold.
    if (auto own = set("SHADEHOLD_DATA_DIR")) return fs::path(*own);
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (auto xdg = set("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute()) {
        return fs::path(*xdg) / "shadehold";
    }
    if (auto home = set("HOME")) return fs::path(*home) / ".local" / "share" / "shadehold";
    return fs::path("shadehold-data");
}

}  // namespace Engine
