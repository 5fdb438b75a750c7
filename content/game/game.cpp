/*
 * Starts a run in a fixed order: it loads the assets, registers a builder for the lobby and for
 * every level plan, then asks for the lobby by the name it was just registered under.
 */
#include "content/game/game.h"

#include "content/characters/headless_cast.h"
#include "content/game/lobby_scene.h"
#include "content/levels/level_builder.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace Shadehold::Content {

void RegisterGameScenes(Engine::SceneManager& scenes, const GameAssets& assets) {
    scenes.Register(LobbySceneName, [&assets](Engine::Scene&) { BuildLobby(assets); });
    for (const LevelPlan& plan : assets.levels) {
        // The builder keeps a reference to this element of `assets.levels`, so the vector must not
        // grow, shrink or be reassigned while the scene stays registered.
        scenes.Register(plan.id, [&assets, &plan](Engine::Scene&) {
            const GameData::AssetRegistry& registry = *assets.registry;
            ConfigureLevel(BuildLevel(plan), assets.templates, registry.Tuning(),
                           &registry.BotsNames());
        });
    }
}

GameData::AssetLoad<Game> Game::Start(Engine::Runtime& runtime,
                                      const std::filesystem::path& assetsFolder) {
    GameData::AssetLoad<GameAssets> assets = LoadGameAssets(assetsFolder);
    if (!assets.Ok()) return {nullptr, std::move(assets.errors)};
    auto game = std::make_unique<Game>(std::move(assets.asset));
    RegisterGameScenes(runtime.Scenes(), game->Assets());
    runtime.Scenes().LoadScene(LobbySceneName);
    return {std::move(game), {}};
}

}  // namespace Shadehold::Content
