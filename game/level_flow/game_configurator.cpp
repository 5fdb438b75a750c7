#include "game/level_flow/game_configurator.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "game/level_flow/gameplay_task.h"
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
