#pragma once
// The per-level driver on the root object of every level hierarchy. It holds the level's
// authored references (map, camera, tasks, character templates, spawn points, tuning) that the
// game modes, the exit, the bot brains and the power-ups read.
//
// It owns the running game mode and feeds it the frame time every frame, picks the level
// run's active tasks and samples the frame rate. What is not here yet: the level launch's
// Initialize and Start…ModeGame steps and the outcome half, which come with the round.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/template.h"

namespace Engine {
class Camera;
class Transform;
}  // namespace Engine
namespace Shadehold::GameData {
class GameConfig;
class NamesList;
}  // namespace Shadehold::GameData

namespace Shadehold::LevelOrganization {
class Map;
}
namespace Shadehold::LevelTasks {
class GameplayTask;
}
namespace Shadehold::GameModeLogic {
class GameMode;
}

namespace Shadehold::LevelOrganization {

struct GameConfiguratorDef {
    Map* map = nullptr;
    Engine::Camera* playerCamera = nullptr;
    std::vector<LevelTasks::GameplayTask*> tasks{};  // every task point, in authored order
    const GameData::GameConfig* gameConfig = nullptr;  // shared tuning, outlives the level
    const GameData::NamesList* botsNames = nullptr;    // shared
    Engine::Template survivorAiTemplate{};
    Engine::Template hunterAiTemplate{};
    Engine::Template playerSurvivorTemplate{};
    Engine::Template playerHunterTemplate{};
    Engine::Template keyTemplate{};
    Engine::Transform* charactersParent = nullptr;
    Engine::Transform* hunterSpawnPoint = nullptr;
    std::vector<Engine::Transform*> survivorSpawnPoints{};  // one per survivor
};

class GameConfigurator final : public Engine::Component {
public:
    explicit GameConfigurator(GameConfiguratorDef def = {});
    ~GameConfigurator() override;

    // The running mode; null before a mode is started. The configurator owns it.
    GameModeLogic::GameMode* CurrentGameMode() const { return _currentGameMode.get(); }
    void SetCurrentGameMode(std::unique_ptr<GameModeLogic::GameMode> mode);

    // Puts the tasks in random order and activates the first GameConfig.MaxTasksOnLevel of
    // them (their outlines follow); with `hideOutline` no outline shows at all.
    void PrepareLevelTasks(bool hideOutline);

    // Frame-rate sampling: from StartCountFPS on, each frame adds floor(1 / frame time).
    void StartCountFPS() { _countFps = true; }
    void StopCountFPS();
    // The integer average of the sampled frames; 0 when none was sampled.
    int AverageFps() const { return _framesSinceStartLevel > 0 ? _fpsSum / _framesSinceStartLevel : 0; }

    void OnUpdate() override;

    LevelOrganization::Map* Map() const { return _map.Get(); }
    Engine::Camera* PlayerCamera() const { return _playerCamera.Get(); }
    // Tasks still alive, in authored order.
    std::vector<LevelTasks::GameplayTask*> Tasks() const;
    const GameData::GameConfig* GameConfig() const { return _gameConfig; }
    const GameData::NamesList* BotsNames() const { return _botsNames; }
    const Engine::Template& SurvivorAiTemplate() const { return _survivorAiTemplate; }
    const Engine::Template& HunterAiTemplate() const { return _hunterAiTemplate; }
    const Engine::Template& PlayerSurvivorTemplate() const { return _playerSurvivorTemplate; }
    const Engine::Template& PlayerHunterTemplate() const { return _playerHunterTemplate; }
    const Engine::Template& KeyTemplate() const { return _keyTemplate; }
    Engine::Transform* CharactersParent() const;
    Engine::Transform* HunterSpawnPoint() const;
    // Spawn points still alive, in authored order.
    std::vector<Engine::Transform*> SurvivorSpawnPoints() const;

private:
    Engine::Ref<LevelOrganization::Map> _map;
    Engine::Ref<Engine::Camera> _playerCamera;
    std::vector<Engine::Ref<LevelTasks::GameplayTask>> _tasks;
    const GameData::GameConfig* _gameConfig;
    const GameData::NamesList* _botsNames;
    Engine::Template _survivorAiTemplate;
    Engine::Template _hunterAiTemplate;
    Engine::Template _playerSurvivorTemplate;
    Engine::Template _playerHunterTemplate;
    Engine::Template _keyTemplate;
    Engine::Ref<Engine::GameObject> _charactersParent;
    Engine::Ref<Engine::GameObject> _hunterSpawnPoint;
    std::vector<Engine::Ref<Engine::GameObject>> _survivorSpawnPoints;
    std::unique_ptr<GameModeLogic::GameMode> _currentGameMode;
    bool _countFps = false;
    int _framesSinceStartLevel = 0;
    int _fpsSum = 0;
};

}  // namespace Shadehold::LevelOrganization
