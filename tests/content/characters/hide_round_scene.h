/*
 * Builds one level from its JSON plan, configures it with the loaded tuning, names and character
 * templates, and leaves the parts public for tests to reach. The constructor registers an
 * in-memory preferences store before the level is built, then optionally starts the mode and
 * records each loss it reports. It runs no step itself: tests advance time through the runtime.
 * The destructor withdraws the store.
 */
#pragma once
// Hide mode on a shipped level, headless and seeded, started the way the level launcher starts
// it (no interface: the power-up offer and the tutorial are absent, so the mode starts at once).
// With `startHide` false the level stands built and configured with no mode yet.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/characters/character_templates.h"
#include "content/characters/headless_cast.h"
#include "content/levels/level_loader.h"
#include "engine/core/runtime.h"
#include "engine/storage/preferences.h"
#include "engine/storage/preferences_store.h"
#include "game/characters/hunter/hunter_ai.h"
#include "game/characters/survivor/player_survivor.h"
#include "game/characters/survivor/survivor.h"
#include "game/game_data/asset_registry.h"
#include "game/game_data/game_config.h"
#include "game/level_flow/game_configurator.h"
#include "game/level_flow/hide_game_mode.h"

namespace Shadehold::Testing {

inline const std::filesystem::path Assets = SHADEHOLD_ASSETS_DIR;

class HideRoundScene {
public:
    // The in-class initialisers below run before this body, in declaration order, so the runtime,
    // store and assets already exist here.
    explicit HideRoundScene(const std::string& levelFile, uint32_t seed = 4, bool startHide = true)
        : _runtime({.seed = seed}) {
        Engine::Preferences::Register(_store.get());
        auto plan = Content::LoadLevelPlan(Assets / "levels" / levelFile);
        EXPECT_TRUE(plan.Ok());
        _level = Content::BuildLevel(plan.Plan());
        _configurator =
            &Content::ConfigureLevel(_level, _templates, *_tuning.asset, _names.asset.get());
        // Without a started mode `_mode` stays null, so `Player()` and `Hunter()` must not be
        // called.
        if (!startHide) return;
        _configurator->StartHideModeGame();
        _mode = dynamic_cast<GameModeLogic::HideGameMode*>(_configurator->CurrentGameMode());
        // One entry per loss: true for a time-out, false for a death.
        _mode->OnLose().Add([this](bool byTime) { _losses.push_back(byTime); });
    }
    // Runs before the members are destroyed, so the registration is dropped while `_store` still
    // exists.
    ~HideRoundScene() { Engine::Preferences::Register(nullptr); }

    GameData::HideGameModeConfig Config() const {
        return _tuning.asset->gameConfig->HideGameModeConfig();
    }
    Characters::Survivor::Survivor& Player() { return *_mode->PlayerSurvivor()->Survivor(); }
    Characters::Hunter::HunterAI& Hunter() { return *_mode->HunterAI(); }

    // Declared first, so it is constructed before the other members and destroyed after them.
    Engine::Runtime _runtime;
    std::unique_ptr<Engine::PreferencesStore> _store = Engine::PreferencesStore::OpenInMemory();
    GameData::AssetLoad<GameData::TuningAssets> _tuning =
        GameData::LoadTuning(Assets / GameData::AssetRegistry::TuningFile);
    GameData::AssetLoad<GameData::NamesList> _names =
        GameData::LoadNamesList(Assets / GameData::AssetRegistry::NamesFile);
    Content::CharacterTemplates _templates = Content::MakeCharacterTemplates(
        *Content::LoadCharacterTuning(Assets / Content::CharacterTuningFile).asset);
    Content::BuiltLevel _level;
    LevelOrganization::GameConfigurator* _configurator = nullptr;
    GameModeLogic::HideGameMode* _mode = nullptr;
    std::vector<bool> _losses;
};

}  // namespace Shadehold::Testing
