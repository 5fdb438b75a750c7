#pragma once
// A run of the game: the assets loaded once, the scenes registered with the runtime's scene
// manager ("Lobby" and one scene per level, named by its id), and the lobby loaded in single
// mode. The lobby's objects then survive every level load (lobby_scene.h).

#include <filesystem>
#include <memory>

#include "content/game/game_assets.h"
#include "game/game_data/config_loaders.h"

namespace Engine {
class Runtime;
class SceneManager;
}  // namespace Engine

namespace Shadehold::Content {

inline constexpr const char* LobbySceneName = "Lobby";

// "Lobby" builds the lobby's objects; a level's scene builds the level (BuildLevel) and gives
// it its configurator (ConfigureLevel). `assets` outlives the registrations.
void RegisterGameScenes(Engine::SceneManager& scenes, const GameAssets& assets);

class Game {
public:
    // Loads every asset of `assetsFolder`, registers the scenes with `runtime` and asks for
    // the lobby (it loads at the end of the runtime's next frame). Null with every error
    // when an asset does not load; nothing is registered then. The game must outlive the
    // runtime's objects (they point into its assets).
    static GameData::AssetLoad<Game> Start(Engine::Runtime& runtime,
                                           const std::filesystem::path& assetsFolder);

    explicit Game(std::unique_ptr<GameAssets> assets) : _assets(std::move(assets)) {}
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    const GameAssets& Assets() const { return *_assets; }

private:
    std::unique_ptr<GameAssets> _assets;
};

}  // namespace Shadehold::Content
