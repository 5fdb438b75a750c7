/*
 * Checks where ResolveAssetsFolder looks for the assets, and in what order: the option, the
 * SHADEHOLD_ASSETS_DIR variable, the share folder beside the executable's bin, then the source
 * tree. The resolving tests build real folders under a temporary root and pass in the executable
 * path and a lookup over a map, so the real environment has no part in the answer. Only the last
 * test asks about the running process.
 */
#include "engine/storage/assets_folder.h"

#include <gtest/gtest.h>

#include <map>

#include "temp_folder.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// An installed tree (bin/shadehold, share/shadehold/assets) and a source tree's assets.
struct Trees {
    // Declared first because the paths below are initialised from it in declaration order.
    TempFolder root;
    fs::path executable = root.Path() / "installed" / "bin" / "shadehold";
    fs::path installedAssets = root.Path() / "installed" / "share" / "shadehold" / "assets";
    fs::path sourceAssets = root.Path() / "source" / "assets";
    Trees() {
        fs::create_directories(executable.parent_path());
        fs::create_directories(installedAssets);
        fs::create_directories(sourceAssets);
    }
};

// The lambda holds its own copy of the map, so it outlives the argument. An absent name gives
// nullopt, while a name set to "" gives an empty string; the two must stay distinct for the
// empty-value test.
EnvironmentLookup Environment(std::map<std::string, std::string> values) {
    return [values](std::string_view name) -> std::optional<std::string> {
        auto found = values.find(std::string(name));
        if (found == values.end()) return std::nullopt;
        return found->second;
    };
}

TEST(AssetsFolder, TheOptionComesFirstThenTheEnvironment) {
    Trees trees;
    const auto environment = Environment({{"SHADEHOLD_ASSETS_DIR", "/own"}});
    EXPECT_EQ(ResolveAssetsFolder("/cli", trees.executable, environment, trees.sourceAssets),
              fs::path("/cli"));
    EXPECT_EQ(ResolveAssetsFolder("", trees.executable, environment, trees.sourceAssets),
              fs::path("/own"));
}

TEST(AssetsFolder, AnEmptyEnvironmentValueIsNotASetting) {
    Trees trees;
    EXPECT_EQ(ResolveAssetsFolder("", trees.executable, Environment({{"SHADEHOLD_ASSETS_DIR", ""}}),
                                  trees.sourceAssets),
              trees.installedAssets);
}

TEST(AssetsFolder, AnInstalledTreeFindsItsOwnAssetsBeforeTheSourceTree) {
    Trees trees;
    EXPECT_EQ(ResolveAssetsFolder("", trees.executable, Environment({}), trees.sourceAssets),
              trees.installedAssets);
}

TEST(AssetsFolder, AMovedTreeFollowsItsExecutable) {
    Trees trees;
    const fs::path moved = trees.root.Path() / "moved";
    // bin and share move together, and the source folder passed below is empty, so only the
    // executable's new path can lead to the answer.
    fs::rename(trees.root.Path() / "installed", moved);
    EXPECT_EQ(ResolveAssetsFolder("", moved / "bin" / "shadehold", Environment({}), {}),
              moved / "share" / "shadehold" / "assets");
}

TEST(AssetsFolder, TheSourceTreeIsTheFallbackWhenNothingIsInstalled) {
    Trees trees;
    fs::remove_all(trees.root.Path() / "installed" / "share");
    EXPECT_EQ(ResolveAssetsFolder("", trees.executable, Environment({}), trees.sourceAssets),
              trees.sourceAssets);
    // With no source tree either, the answer names where the installed assets belong.
    EXPECT_EQ(ResolveAssetsFolder("", trees.executable, Environment({}), {}),
              trees.installedAssets);
}

TEST(AssetsFolder, TheRunningExecutableIsThisTest) {
    EXPECT_EQ(RunningExecutable().filename(), "engine_storage_tests");
}

}  // namespace
