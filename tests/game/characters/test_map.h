#pragma once
// A small walled level for the bot brains' tests, with the characters assembled the way the
// game assembles them: navigation agent, character controller, sounds, visual, then the
// driver (brain or player control) and after it the body, on the layers "Survivor" and
// "Hunter".
//
// The room's outer walls are 1 m thick with their outer faces at x, z = ±10, so the floor
// inside is x, z in -9..9 (top at y = 0). An inner wall along x = 3 (2.8..3.2) runs from the
// south wall to z = 3 and blocks sight between the west and the east half south of z = 3;
// north of it the room is open. The map has 2 × 2 sections of 9 × 9 m, centred at ±4.5.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/template.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "engine/storage/preferences.h"
#include "game/characters/hunter/hunter.h"
#include "game/characters/hunter/hunter_ai.h"
#include "game/characters/hunter/hunter_skin.h"
#include "game/characters/hunter/hunter_visual.h"
#include "game/characters/survivor/player_survivor.h"
#include "game/characters/survivor/survivor.h"
#include "game/characters/survivor/survivor_ai.h"
#include "game/characters/survivor/survivor_visual.h"
#include "game/game_data/hunter_config.h"
#include "game/game_data/survivor_config.h"
#include "game/level_flow/game_configurator.h"
#include "game/level_flow/gameplay_task.h"
#include "game/level_flow/map.h"

namespace Shadehold::CharacterTests {

using Engine::Bounds;
using Engine::Vector3;
namespace Hunter = Characters::Hunter;
namespace Survivor = Characters::Survivor;

// The map's sections by index (column along x, then row along z).
enum SectionIndex { SouthWest = 0, NorthWest = 1, SouthEast = 2, NorthEast = 3 };

inline constexpr float SurvivorSpeed = 4;  // units per second
inline constexpr float HunterSpeedPercent = 10;
inline constexpr float StunSeconds = 2;
inline constexpr float ScreamLength = 0.5f;    // seconds
inline constexpr float ChasingClipLength = 1;  // seconds
inline const Bounds InnerWallBox = Bounds::FromMinMax({2.8f, 0, -9}, {3.2f, 3, 3});
// Two task points in the north-west and south-east corners, away from the section centres.
inline const Vector3 TaskPoints[2] = {{-7.5f, 0, 7.5f}, {7.5f, 0, -7.5f}};

struct SurvivorBot {
    Survivor::SurvivorAI& brain;
    Survivor::Survivor& body;
    Engine::NavMeshAgent& agent;
    Engine::AudioSource& sounds;  // screams
};

struct HunterBot {
    Hunter::HunterAI& brain;
    Hunter::Hunter& body;
    Engine::NavMeshAgent& agent;
    Engine::AudioSource& sounds;  // hunting loop and chasing clip
};

struct Player {
    Survivor::PlayerSurvivor& control;
    Survivor::Survivor& body;
    Engine::AudioSource& panic;
};

class TestMap {
public:
    explicit TestMap(uint64_t seed = 1) : runtime(Engine::RuntimeSettings{.seed = seed}) {
        using Engine::GameObject;
        GameObject& level = GameObject::Create("Level");
        GameObject& environment = GameObject::Create("Environment", &level.GetTransform());
        Engine::NavMeshSource source;
        const Bounds floor = Bounds::FromMinMax({-10, -0.5f, -10}, {10, 0, 10});
        Box("Floor", floor, environment);
        source.walkableBoxes.push_back(floor);
        std::vector<Engine::Ref<GameObject>> outer;
        for (const Bounds& box : {Bounds::FromMinMax({-10, 0, 9}, {10, 3, 10}),
                                  Bounds::FromMinMax({-10, 0, -10}, {10, 3, -9}),
                                  Bounds::FromMinMax({-10, 0, -10}, {-9, 3, 10}),
                                  Bounds::FromMinMax({9, 0, -10}, {10, 3, 10})}) {
            outer.emplace_back(Box("OuterWall", box, environment));
            source.obstacleBoxes.push_back(box);
        }
        GameObject& inner = Box("InnerWall", InnerWallBox, environment);
        source.obstacleBoxes.push_back(InnerWallBox);
        runtime.GetService<Engine::NavMesh>().Build(source);

        map = &level.AddComponent<LevelOrganization::Map>(
            LevelOrganization::MapDef{.outerWallsWidth = 2,
                                      .grid = 2,
                                      .outerWalls = outer,
                                      .innerWalls = {inner},
                                      .environmentParent = environment});
        map->BuildBounds();
        for (Vector3 at : {TaskPoints[0], TaskPoints[1]}) {
            GameObject& point = GameObject::Create("Task", &environment.GetTransform());
            point.GetTransform().SetPosition(at);
            tasks.push_back(&point.AddComponent<LevelTasks::GameplayTask>());
        }
        configurator = &level.AddComponent<LevelOrganization::GameConfigurator>(
            LevelOrganization::GameConfiguratorDef{.map = map, .tasks = tasks});
    }

    const Bounds& Section(SectionIndex index) const { return map->GridSections()[size_t(index)]; }

    // A survivor bot, initialised against `hunter` and the level (inactive until Activate).
    SurvivorBot MakeBot(Vector3 at, Hunter::Hunter* hunter, Survivor::SurvivorAIDef def = {}) {
        Engine::NavMeshAgent* agent = nullptr;
        Engine::AudioSource* sounds = nullptr;
        Survivor::SurvivorAI* brain = nullptr;
        Survivor::Survivor* body = nullptr;
        Engine::Template("SurvivorBot", [&](Engine::GameObject& root) {
            root.SetLayer(Engine::Layers::Survivor);
            agent = &root.AddComponent<Engine::NavMeshAgent>(
                Engine::NavMeshAgentSettings{.speed = SurvivorSpeed});
            root.AddComponent<Engine::CharacterController>(Capsule(0.4f));
            sounds = &root.AddComponent<Engine::AudioSource>();
            auto& visual = root.AddComponent<Survivor::SurvivorVisual>(
                Survivor::SurvivorVisualDef{.soundsSource = sounds, .screamSounds = {scream}});
            brain = &root.AddComponent<Survivor::SurvivorAI>(def);
            body = &root.AddComponent<Survivor::Survivor>(Survivor::SurvivorDef{.visual = &visual});
        }).Instantiate(nullptr, at, Engine::Math::Identity());
        body->Initialize(survivorConfig);
        brain->Initialize(hunter, *configurator);
        return {*brain, *body, *agent, *sounds};
    }

    // The hunter bot (inactive until its brain's Activate), its first skin shown.
    HunterBot MakeHunter(Vector3 at, Hunter::HunterAIDef def = {}) {
        Engine::NavMeshAgent* agent = nullptr;
        Engine::AudioSource* sounds = nullptr;
        Hunter::HunterAI* brain = nullptr;
        Hunter::Hunter* body = nullptr;
        Hunter::HunterVisual* visual = nullptr;
        Engine::Template("HunterBot", [&](Engine::GameObject& root) {
            root.SetLayer(Engine::Layers::Hunter);
            agent = &root.AddComponent<Engine::NavMeshAgent>(
                Engine::NavMeshAgentSettings{.speed = SurvivorSpeed});
            root.AddComponent<Engine::CharacterController>(Capsule(0.5f));
            root.AddComponent<Engine::SphereCollider>(
                Engine::SphereColliderDef{.radius = 1, .center = {0, 1, 0}, .isTrigger = true});
            sounds = &root.AddComponent<Engine::AudioSource>();
            Engine::GameObject& skinObject =
                Engine::GameObject::Create("Skin", &root.GetTransform());
            auto& skin = skinObject.AddComponent<Hunter::HunterSkin>(
                Hunter::HunterSkinDef{.audioHunting = hunting, .audioChasing = chasing});
            visual = &root.AddComponent<Hunter::HunterVisual>(
                Hunter::HunterVisualDef{.skins = {&skin}, .soundSource = sounds});
            brain = &root.AddComponent<Hunter::HunterAI>(def);
            body = &root.AddComponent<Hunter::Hunter>(Hunter::HunterDef{.visual = visual});
        }).Instantiate(nullptr, at, Engine::Math::Identity());
        body->Initialize(hunterConfig, survivorConfig);
        visual->SetSkin(0);
        return {*brain, *body, *agent, *sounds};
    }

    // The player's survivor of hide mode, without its camera and inputs (it stands still).
    Player MakePlayer(Vector3 at) {
        Engine::AudioSource* panic = nullptr;
        Survivor::PlayerSurvivor* control = nullptr;
        Survivor::Survivor* body = nullptr;
        Engine::Template("PlayerSurvivor", [&](Engine::GameObject& root) {
            root.SetLayer(Engine::Layers::Survivor);
            root.AddComponent<Engine::CharacterController>(Capsule(0.4f));
            panic = &root.AddComponent<Engine::AudioSource>();
            auto& visual = root.AddComponent<Survivor::SurvivorVisual>(
                Survivor::SurvivorVisualDef{.panicSource = panic, .panicSound = panicLoop});
            control = &root.AddComponent<Survivor::PlayerSurvivor>();
            body = &root.AddComponent<Survivor::Survivor>(Survivor::SurvivorDef{
                .character = {.thisIsPlayerCharacter = true}, .visual = &visual});
        }).Instantiate(nullptr, at, Engine::Math::Identity());
        body->Initialize(survivorConfig);
        return {*control, *body, *panic};
    }

    // Moves a character at once, for physics queries too.
    static void Place(Engine::Component& character, Vector3 at) {
        character.GetTransform().SetPosition(at);
        Engine::Physics::SyncTransforms();
    }

    Engine::Runtime runtime;
    Engine::PreferencesScope preferences;  // a kill reads the vibration setting
    // Stamina never runs out, so the only clip on a bot's sound source is its scream.
    GameData::SurvivorConfig survivorConfig{
        {.speed = SurvivorSpeed, .stamina = 1000, .staminaLoss = 0}};
    GameData::HunterConfig hunterConfig{
        {.speedPercent = HunterSpeedPercent, .stunDuration = StunSeconds}};
    // Speed 0: for target rules at fixed distances.
    GameData::HunterConfig standingHunterConfig{{.speedPercent = -100}};
    std::shared_ptr<const Engine::AudioClip> scream = Clip("Scream", ScreamLength);
    std::shared_ptr<const Engine::AudioClip> panicLoop = Clip("Panic", 3);
    std::shared_ptr<const Engine::AudioClip> hunting = Clip("Hunting", 4);
    std::shared_ptr<const Engine::AudioClip> chasing = Clip("Chasing", ChasingClipLength);
    LevelOrganization::Map* map = nullptr;
    LevelOrganization::GameConfigurator* configurator = nullptr;
    std::vector<LevelTasks::GameplayTask*> tasks;

private:
    static Engine::GameObject& Box(const char* name, const Bounds& box,
                                   Engine::GameObject& parent) {
        Engine::GameObject& object = Engine::GameObject::Create(name, &parent.GetTransform());
        object.GetTransform().SetPosition(box.center);
        object.AddComponent<Engine::BoxCollider>(Engine::BoxColliderDef{.size = box.size});
        object.AddComponent<Engine::Renderer>(
            Engine::RendererDef{.localBounds = {.center = {0, 0, 0}, .size = box.size}});
        return object;
    }
    static Engine::CharacterControllerDef Capsule(float radius) {
        return {.radius = radius, .height = 2, .center = {0, 1, 0}};
    }
    static std::shared_ptr<const Engine::AudioClip> Clip(const char* name, float length) {
        return std::make_shared<const Engine::AudioClip>(
            Engine::AudioClip{.name = name, .length = length});
    }
};

}  // namespace Shadehold::CharacterTests
