#include "game/level_flow/game_configurator.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "game/game_data/game_config.h"
#include "game/level_flow/game_mode.h"
#include "game/level_flow/gameplay_task.h"
#include "game/level_flow/list_extension.h"
#include "game/level_flow/map.h"

namespace Shadehold::LevelOrganization {

namespace {
Engine::GameObject* ObjectOf(Engine::Transform* transform) {
    return transform ? &transform->GetGameObject() : nullptr;
}
Engine::Transform* TransformOf(const Engine::Ref<Engine::GameObject>& object) {
    Engine::GameObject* alive = object.Get();
    return alive ? &alive->GetTransform() : nullptr;
}
}  // namespace

GameConfigurator::GameConfigurator(GameConfiguratorDef def)
    : _map(def.map),
      _playerCamera(def.playerCamera),
      _tasks(def.tasks.begin(), def.tasks.end()),
      _gameConfig(def.gameConfig),
      _botsNames(def.botsNames),
      _survivorAiTemplate(std::move(def.survivorAiTemplate)),
      _hunterAiTemplate(std::move(def.hunterAiTemplate)),
      _playerSurvivorTemplate(std::move(def.playerSurvivorTemplate)),
      _playerHunterTemplate(std::move(def.playerHunterTemplate)),
      _keyTemplate(std::move(def.keyTemplate)),
      _charactersParent(ObjectOf(def.charactersParent)),
      _hunterSpawnPoint(ObjectOf(def.hunterSpawnPoint)) {
    for (Engine::Transform* point : def.survivorSpawnPoints) {
        _survivorSpawnPoints.emplace_back(ObjectOf(point));
    }
}

GameConfigurator::~GameConfigurator() = default;

void GameConfigurator::SetCurrentGameMode(std::unique_ptr<GameModeLogic::GameMode> mode) {
    _currentGameMode = std::move(mode);
}

void GameConfigurator::PrepareLevelTasks(bool hideOutline) {
    const int maxTasks = _gameConfig ? _gameConfig->MaxTasksOnLevel() : 0;
    const std::vector<LevelTasks::GameplayTask*> shuffled =
        Extensions::ListExtension::OrderedByRandomKeys(Tasks());
    int i = 1;
    for (LevelTasks::GameplayTask* task : shuffled) {
        task->SetActive(i <= maxTasks);
        if (hideOutline) task->ShowOutline(false);
        ++i;
    }
}

void GameConfigurator::StopCountFPS() {
    _countFps = false;
    _framesSinceStartLevel = 0;
    _fpsSum = 0;
}

void GameConfigurator::OnUpdate() {
    const float deltaTime = Engine::Time::DeltaTime();
    if (_currentGameMode) _currentGameMode->Update(deltaTime);
    if (_countFps && deltaTime > 0) {
        _fpsSum += int(std::floor(1 / deltaTime));
        _framesSinceStartLevel += 1;
    }
}

std::vector<LevelTasks::GameplayTask*> GameConfigurator::Tasks() const {
    std::vector<LevelTasks::GameplayTask*> tasks;
    for (const auto& task : _tasks) {
        if (LevelTasks::GameplayTask* alive = task.Get()) tasks.push_back(alive);
    }
    return tasks;
}

Engine::Transform* GameConfigurator::CharactersParent() const { return TransformOf(_charactersParent); }
Engine::Transform* GameConfigurator::HunterSpawnPoint() const { return TransformOf(_hunterSpawnPoint); }

std::vector<Engine::Transform*> GameConfigurator::SurvivorSpawnPoints() const {
    std::vector<Engine::Transform*> points;
    for (const auto& point : _survivorSpawnPoints) {
        if (Engine::Transform* alive = TransformOf(point)) points.push_back(alive);
    }
    return points;
}

}  // namespace Shadehold::LevelOrganization
