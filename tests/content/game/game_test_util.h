#pragma once
// A run of the game on the shipped assets, headless and seeded: a saved game (in memory unless
// a store is given), the
// game started (assets, scenes, the lobby asked for) and two frames run, so the lobby is up and
// listening.

#include <gtest/gtest.h>

#include <memory>

#include "content/game/game.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/storage/preferences.h"
#include "engine/storage/preferences_store.h"

namespace GameTest {

inline const std::filesystem::path Assets = SHADEHOLD_ASSETS_DIR;

class Run {
public:
    explicit Run(uint64_t seed, std::unique_ptr<Engine::PreferencesStore> savedGame =
                                    Engine::PreferencesStore::OpenInMemory())
        : store(std::move(savedGame)), runtime({.seed = seed}) {
        Engine::Preferences::Register(store.get());
        game = Shadehold::Content::Game::Start(runtime, Assets);
        EXPECT_TRUE(game.Ok()) << (game.errors.empty() ? "" : game.errors.front());
        runtime.Step();  // the lobby loads at the end of the frame
        runtime.Step();  // its objects start: the launcher listens to the pages
    }
    ~Run() {
        runtime.Scenes().DestroyEverything();
        Engine::Preferences::Register(nullptr);
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // The game's assets outlive every object of the runtime.
    std::unique_ptr<Engine::PreferencesStore> store;
    Shadehold::GameData::AssetLoad<Shadehold::Content::Game> game;
    Engine::Runtime runtime;
};

}  // namespace GameTest
