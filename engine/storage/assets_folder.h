#pragma once
// Where the game's read-only assets live. An installed or moved tree finds them beside its
// executable, so nothing about the build machine has to hold at run time; the source tree is
// only a developer's last resort.

#include <filesystem>
#include <string_view>

#include "engine/storage/data_folder.h"

namespace Engine {

// Where the assets sit relative to the executable's folder, as `cmake --install` lays them
// out (bin/shadehold, share/shadehold/assets); the build tree mirrors it.
inline constexpr std::string_view InstalledAssetsPath = "../share/shadehold/assets";

// The assets folder, first match wins:
// 1. `commandLineDir` (the --assets option) when not empty;
// 2. $SHADEHOLD_ASSETS_DIR when set and not empty;
// 3. InstalledAssetsPath from the folder of `executable`, when it is a folder;
// 4. `sourceTreeFolder` when it is a folder.
// Otherwise the installed place, so a message about it names where the assets belong.
std::filesystem::path ResolveAssetsFolder(std::string_view commandLineDir,
                                          const std::filesystem::path& executable,
                                          const EnvironmentLookup& environment,
                                          const std::filesystem::path& sourceTreeFolder);

// ResolveAssetsFolder for this process: its own executable, environment and the source tree
// it was built from.
std::filesystem::path AssetsFolder(std::string_view commandLineDir = {});

// The running program's file (/proc/self/exe); empty when the system does not say.
std::filesystem::path RunningExecutable();

}  // namespace Engine
