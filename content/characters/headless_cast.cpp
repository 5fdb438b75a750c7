/*
 * Turns a built level and the character templates into a running round of bots. StartHeadlessRound
 * loads the two tuning files and the level plan, builds the level and the templates, and hands
 * them to CastLevel. There ConfigureLevel attaches the tasks, the camera and the configurator
 * first; then the hunter and the survivors are made, given to each other and only after that
 * activated. The cast keeps pointers into the tuning, so the round owns the tuning as well.
 */
#include "content/characters/headless_cast.h"

#include <fmt/format.h>

#include "content/levels/level_loader.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "game/characters/hunter/hunter.h"
#include "game/characters/hunter/hunter_ai.h"
#include "game/characters/hunter/hunter_visual.h"
#include "game/characters/survivor/survivor.h"
#include "game/characters/survivor/survivor_ai.h"
#include "game/game_data/asset_registry.h"
#include "game/level_flow/game_configurator.h"
#include "game/level_flow/gameplay_task.h"
#include "game/level_flow/level_exit.h"
#include "game/level_flow/nav_mesh_helper.h"

namespace Shadehold::Content {

using Engine::GameObject;
using Engine::Vector3;

namespace {

// Spawn points mark the floor; the capsule starts just above it.
constexpr float SpawnLift = 0.1f;
constexpr float ExtraSpawnRange = 3;  // metres around a spawn point

// Puts a GameplayTask on the object of each task point that still exists, in the level's order. A
// reference whose point is gone is skipped, so the result can be shorter than level.tasks. The
// pointer and key points are found by child name, so these strings must match the names in the
// built level.
std::vector<LevelTasks::GameplayTask*> AddTasks(const BuiltLevel& level,
                                                const Engine::Template& key) {
    std::vector<LevelTasks::GameplayTask*> tasks;
    for (const auto& ref : level.tasks) {
        LevelTasks::TaskPoint* point = ref.Get();
        if (!point) continue;
        GameObject& object = point->GetGameObject();
        tasks.push_back(&object.AddComponent<LevelTasks::GameplayTask>(
            LevelTasks::GameplayTaskDef{.name = point->Name(),
                                        .completeDuration = point->CompleteDuration(),
                                        .pointerPoint = object.GetTransform().Find("PointerPoint"),
                                        .keyTemplate = key,
                                        .keyPoint = object.GetTransform().Find("KeyPoint")}));
    }
    return tasks;
}

// Indexes past the last spawn point wrap around and are spread out. With 4 points, index 5 uses
// point 1 (5 % 4) and, as 5 >= 4, moves to a random mesh point around it; index 3 stands exactly
// on point 3. With no points the position is the origin, lifted.
Vector3 SpawnPosition(const BuiltLevel& level, int index) {
    const auto& spawns = level.survivorSpawnPoints;
    if (spawns.empty()) return Vector3(0, SpawnLift, 0);
    const Vector3 spawn = spawns[size_t(index) % spawns.size()]->GetTransform().Position();
    Vector3 position = spawn;
    if (index >= int(spawns.size())) {
        Tools::NavMeshHelper::RandomPoint(spawn, ExtraSpawnRange, position, 1, 10);
        // A result at the origin counts as no point found, so the bot stands on the spawn point
        // itself.
        if (position == Vector3(0)) position = spawn;
    }
    return position + Vector3(0, SpawnLift, 0);
}

}  // namespace

LevelOrganization::GameConfigurator& ConfigureLevel(const BuiltLevel& level,
                                                    const CharacterTemplates& templates,
                                                    const GameData::TuningAssets& tuning,
                                                    const GameData::NamesList* botsNames) {
    std::vector<Engine::Transform*> spawnPoints;
    for (const auto& spawn : level.survivorSpawnPoints)
        spawnPoints.push_back(&spawn->GetTransform());
    // The level's camera waits, switched off, until a mode mounts it on the player's character.
    GameObject& cameraObject = GameObject::Create("PlayerCamera", &level.root->GetTransform());
    // Main: the desktop game draws through it while it is on.
    auto& camera = cameraObject.AddComponent<Engine::Camera>(Engine::CameraDef{.main = true});
    // Only the camera component goes off; the object stays active, and this call does not touch
    // the listener and the light added below.
    camera.SetEnabled(false);
    // The level is heard from the player's view (the launcher has switched the lobby's ear off).
    cameraObject.AddComponent<Engine::AudioListener>();
    // A faint glow around the player: the dark keeps its depth, the near walls and the hands
    // read.
    cameraObject.AddComponent<Engine::Light>(
        Engine::LightDef{.color = {0.75f, 0.8f, 1, 1}, .intensity = 0.9f, .range = 7});
    // The exit is optional: without one levelExit is null. The characters' parent and the hunter's
    // spawn point are dereferenced here, so a level must have both.
    return level.root->AddComponent<LevelOrganization::GameConfigurator>(
        LevelOrganization::GameConfiguratorDef{
            .map = level.map.Get(),
            .playerCamera = &camera,
            .levelExit =
                level.exit ? level.exit->GetComponent<LevelOrganization::LevelExit>() : nullptr,
            .tasks = AddTasks(level, templates.key),
            .gameConfig = tuning.gameConfig.get(),
            .botsNames = botsNames,
            .survivorAiTemplate = templates.survivorBot,
            .hunterAiTemplate = templates.hunterBot,
            .playerSurvivorTemplate = templates.playerSurvivor,
            .playerHunterTemplate = templates.playerHunter,
            .keyTemplate = templates.key,
            .charactersParent = &level.charactersParent->GetTransform(),
            .hunterSpawnPoint = &level.hunterSpawnPoint->GetTransform(),
            .survivorSpawnPoints = spawnPoints});
}

LevelCast CastLevel(const BuiltLevel& level, const CharacterTemplates& templates,
                    const GameData::TuningAssets& tuning, const CastSettings& settings) {
    const GameData::GameConfig& game = *tuning.gameConfig;
    Engine::Transform& parent = level.charactersParent->GetTransform();
    LevelCast cast;
    cast.configurator = &ConfigureLevel(level, templates, tuning);

    const Engine::Transform& hunterSpawn = level.hunterSpawnPoint->GetTransform();
    GameObject& hunterObject = templates.hunterBot.Instantiate(
        &parent, hunterSpawn.Position() + Vector3(0, SpawnLift, 0), hunterSpawn.Rotation());
    auto* hunterAI = hunterObject.GetComponent<Characters::Hunter::HunterAI>();
    Characters::Hunter::Hunter* hunter = hunterAI->Hunter();
    hunter->Visual()->SetSkin(settings.hunterSkin);
    hunter->Initialize(*game.BotHunterConfig(), *game.BotSurvivorConfig());
    cast.hunter = hunterAI;

    // The survivors come after the hunter because each brain's Initialize takes the hunter's body.
    // Their bodies are collected so that the hunter can be given the full list in return.
    std::vector<Characters::Survivor::Survivor*> bodies;
    for (int i = 0; i < settings.survivorBots; ++i) {
        GameObject& object = templates.survivorBot.Instantiate(&parent, SpawnPosition(level, i),
                                                               Engine::Math::Identity());
        auto* brain = object.GetComponent<Characters::Survivor::SurvivorAI>();
        Characters::Survivor::Survivor* survivor = brain->Survivor();
        survivor->Initialize(*game.BotSurvivorConfig());
        survivor->SetName(fmt::format("Bot {}", i + 1));
        const auto& colors = game.SurvivorColors();
        // Colours repeat when the list runs out: with 3 colours, i = 4 takes colour 1. The check
        // for an empty list also keeps the modulo from dividing by zero.
        if (!colors.empty()) survivor->SetColor(colors[size_t(i) % colors.size()]);
        brain->Initialize(hunter, *cast.configurator);
        bodies.push_back(survivor);
        cast.survivors.emplace_back(brain);
    }
    hunterAI->Initialize(bodies);

    // Activation waits until the hunter and the survivors are all initialised, so none is started
    // while its opponents are still being set up.
    for (const auto& ref : cast.survivors) {
        if (settings.survivorsThink) {
            ref->Activate();
        } else {
            ref->Survivor()->Activate();
        }
    }
    if (settings.activateHunter) hunterAI->Activate();
    return cast;
}

std::unique_ptr<HeadlessRound> StartHeadlessRound(const std::filesystem::path& assetsFolder,
                                                  std::string_view levelFile,
                                                  const CastSettings& settings,
                                                  std::vector<std::string>& errors) {
    auto tuning = GameData::LoadTuning(assetsFolder / GameData::AssetRegistry::TuningFile);
    auto characters = LoadCharacterTuning(assetsFolder / CharacterTuningFile);
    auto plan = LoadLevelPlan(assetsFolder / "levels" / levelFile);
    // The three files are loaded before any result is judged, so one run reports the problems of
    // them all. `errors` should arrive empty: entries already in it also make the function return
    // null.
    errors.insert(errors.end(), tuning.errors.begin(), tuning.errors.end());
    errors.insert(errors.end(), characters.errors.begin(), characters.errors.end());
    if (!plan.Ok()) errors.push_back(plan.Error().ToString());
    if (!errors.empty()) return nullptr;

    // The tuning moves into the round before CastLevel runs, because the cast keeps pointers to
    // its configs. As the first member of HeadlessRound it is also destroyed last.
    auto round = std::make_unique<HeadlessRound>();
    round->tuning = std::move(tuning.asset);
    round->characterTuning = *characters.asset;
    round->level = BuildLevel(plan.Plan());
    round->templates = MakeCharacterTemplates(round->characterTuning);
    round->cast = CastLevel(round->level, round->templates, *round->tuning, settings);
    return round;
}

}  // namespace Shadehold::Content
