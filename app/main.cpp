// The shadehold executable.

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>

#include "app/asset_kinds.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/preferences.h"

namespace fs = std::filesystem;

namespace {

// --assets, else the source tree's assets folder when it is there, else ./assets.
fs::path AssetsFolder(const std::string& option) {
    if (!option.empty()) return option;
    std::error_code ignored;
    if (fs::is_directory(SHADEHOLD_ASSETS_DIR, ignored)) return SHADEHOLD_ASSETS_DIR;
    return "assets";
}

// Prints one line per asset kind and every error; true when every kind loaded.
bool CheckAssets(const fs::path& folder) {
    bool ok = true;
    for (const auto& kind : Shadehold::App::AssetKinds()) {
        Shadehold::App::AssetCheck check = kind.check(folder);
        if (check.Ok()) {
            fmt::print("{}: {}\n", kind.name, check.summary);
            continue;
        }
        ok = false;
        fmt::print("{}: FAILED ({} error{})\n", kind.name, check.errors.size(),
                   check.errors.size() == 1 ? "" : "s");
        for (const std::string& error : check.errors) fmt::print(stderr, "  {}\n", error);
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "Shadehold: a first-person horror hide-and-seek game.\n"
        "The game window is not built yet: without a subcommand shadehold prints its\n"
        "status (version, data folder, assets) and exits."};
    app.set_version_flag("--version", std::string("shadehold ") + SHADEHOLD_VERSION);
    std::string dataDir;
    app.add_option("--data-dir", dataDir,
                   "Folder of the saved data (default: $SHADEHOLD_DATA_DIR, else "
                   "$XDG_DATA_HOME/shadehold, else ~/.local/share/shadehold)");
    std::string assetsDir;
    CLI::App* checkAssets = app.add_subcommand(
        "check-assets", "Load and validate every data asset; exit non-zero on any error");
    checkAssets->add_option("--assets", assetsDir, "Assets folder (default: the built-in one)");
    CLI11_PARSE(app, argc, argv);

    if (checkAssets->parsed()) return CheckAssets(AssetsFolder(assetsDir)) ? 0 : 1;

    fmt::print("shadehold {}\n", SHADEHOLD_VERSION);
    auto store = Engine::PreferencesStore::OpenInFolder(Engine::ResolveDataFolder(dataDir));
    Engine::Preferences::Register(store.get());
    fmt::print("saved data: {}\n",
               store->IsPersistent() ? store->File().string() : "in memory only (see the log)");
    fs::path assets = AssetsFolder(assetsDir);
    fmt::print("assets: {}\n", assets.string());
    bool ok = CheckAssets(assets);
    std::fputs(ok ? "The game window comes with a later version.\n"
                  : "The assets have errors: the game cannot start.\n",
               stdout);
    Engine::Preferences::Register(nullptr);
    return ok ? 0 : 1;
}
