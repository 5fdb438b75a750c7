#include "content/desktop/desktop_game.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/storage/preferences.h"
#include "engine/storage/preferences_store.h"

using Shadehold::Desktop::DesktopGame;

namespace {

// Under the virtual display CTest starts for this program.
TEST(DesktopGameTest, OpensAWindowAndRunsTheGameOnTheShippedAssets) {
    Engine::PreferencesScope savedGame(Engine::PreferencesStore::OpenInMemory());
    std::string error;
    // Never destroyed: closing the window unloads the driver before the leak checker runs,
    // and the driver's allocations then read as leaks of unknown origin.
    static DesktopGame* game =
        DesktopGame::Open({.assetsFolder = SHADEHOLD_ASSETS_DIR,
                           .window = {.width = 480, .height = 270, .hidden = true},
                           .frameLimit = 30},
                          error)
            .release();
    ASSERT_NE(game, nullptr) << error;
    EXPECT_EQ(game->Run(), 0);
}

TEST(DesktopGameTest, AssetsThatDoNotLoadEndTheGameWithAnError) {
    Engine::PreferencesScope savedGame(Engine::PreferencesStore::OpenInMemory());
    std::string error;
    static DesktopGame* game =
        DesktopGame::Open({.assetsFolder = "no-such-assets-folder",
                           .window = {.width = 64, .height = 64, .hidden = true},
                           .frameLimit = 1},
                          error)
            .release();
    ASSERT_NE(game, nullptr) << error;
    EXPECT_EQ(game->Run(), 1);
}

}  // namespace
