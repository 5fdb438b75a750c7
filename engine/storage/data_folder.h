#pragma once
// Where the player's saved data lives: one folder per user.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Reads one environment variable; empty optional when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;
// The process environment.
std::optional<std::string> SystemEnvironment(std::string_view name);

// The data folder, first match wins:
// 1. `commandLineDir` (the --data-dir option) when not empty;
// 2. $SHADEHOLD_DATA_DIR when set and not empty;
// 3. $XDG_DATA_HOME/shadehold when XDG_DATA_HOME is an absolute path;
// 4. $HOME/.local/share/shadehold;
// 5. ./shadehold-data (no home folder at all).
// The folder is not created here.
std::filesystem::path ResolveDataFolder(std::string_view commandLineDir = {},
                                        const EnvironmentLookup& environment = SystemEnvironment);

}  // namespace Engine
