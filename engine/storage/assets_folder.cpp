/*
 * Chooses the assets folder from explicit settings, then from folders found on disk; a thin
 * wrapper supplies this process's own inputs.
 */
#include "engine/storage/assets_folder.h"

#include <system_error>

namespace Engine {

namespace fs = std::filesystem;

std::filesystem::path ResolveAssetsFolder(std::string_view commandLineDir,
                                          const std::filesystem::path& executable,
                                          const EnvironmentLookup& environment,
                                          const std::filesystem::path& sourceTreeFolder) {
    // Not checked on disk, nor is the variable below: a mistyped folder is returned, not passed
    // over.
    if (!commandLineDir.empty()) return fs::path(commandLineDir);
    if (auto own = environment("SHADEHOLD_ASSETS_DIR"); own && !own->empty()) return *own;
    std::error_code ignored;
    // /opt/bin/shadehold gives /opt/share/shadehold/assets; the ".." is folded as text, without
    // touching the disk.
    const fs::path installed =
        executable.empty() ? fs::path()
                           : (executable.parent_path() / InstalledAssetsPath).lexically_normal();
    // The error code keeps a missing or unreadable folder from throwing; it just fails to match.
    if (!installed.empty() && fs::is_directory(installed, ignored)) return installed;
    if (!sourceTreeFolder.empty() && fs::is_directory(sourceTreeFolder, ignored)) {
        return sourceTreeFolder;
    }
    return installed.empty() ? fs::path("assets") : installed;
}

std::filesystem::path AssetsFolder(std::string_view commandLineDir) {
    return ResolveAssetsFolder(commandLineDir, RunningExecutable(), SystemEnvironment,
                               SHADEHOLD_SOURCE_ASSETS_DIR);
}

std::filesystem::path RunningExecutable() {
    std::error_code failed;
    fs::path file = fs::read_symlink("/proc/self/exe", failed);
    // An empty path makes ResolveAssetsFolder skip the installed place.
    return failed ? fs::path() : file;
}

}  // namespace Engine
