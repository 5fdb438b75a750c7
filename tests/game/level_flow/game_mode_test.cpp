/*
 * Checks what the GameMode base does for any mode: creating bots and player characters with names,
 * colours, flags and tuning, placing survivors on spawn points, and shuffling them. The fixture
 * builds a level whose GameConfigurator carries the configs, character templates and spawn points;
 * each of its tests makes a BareMode on that configurator, lets it create characters and reads the
 * result from them without running a frame. The shuffle test needs no level, only a seeded
 * runtime.
 */
#include "game/level_flow/game_mode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/character_controller.h"
#include "engine/render/renderer.h"
#include "engine/storage/preferences.h"
#include "engine/storage/preferences_store.h"
#include "game/characters/hunter/hunter.h"
#include "game/characters/hunter/hunter_ai.h"
#include "game/characters/hunter/player_hunter.h"
#include "game/characters/survivor/player_survivor.h"
#include "game/characters/survivor/survivor.h"
#include "game/characters/survivor/survivor_ai.h"
#include "game/characters/survivor/survivor_visual.h"
#include "game/game_data/game_config.h"
#include "game/game_data/game_data_storage.h"
#include "game/game_data/names_list.h"
#include "game/level_flow/game_configurator.h"
#include "tests/game/level_flow/bare_mode.h"
#include "tests/game/level_flow/character_builders.h"

namespace Shadehold::GameModeLogic {
namespace {

using Characters::Survivor::Survivor;
using Characters::Survivor::SurvivorAI;
using Engine::GameObject;
using Engine::Vector3;

using Testing::BareMode;
using Testing::BuildHunter;
using Testing::BuildSurvivor;

class GameModeTest : public testing::Test {
protected:
    GameModeTest() {
        // The store is registered before the player's name is set; the name is later read back
        // from both player characters.
        Engine::Preferences::Register(_store.get());
        GameData::GameDataStorage::SetPlayerName("Mira");
        GameObject& level = GameObject::Create("Level");
        _characters = &GameObject::Create("Characters", &level.GetTransform()).GetTransform();
        _hunterSpawn = &GameObject::Create("HunterSpawn", &level.GetTransform()).GetTransform();
        // The spawn lies 10 ahead of the row of survivor points, off their line, so each point has
        // its own direction towards it.
        _hunterSpawn->SetPositionAndRotation({0, 0, 10}, Engine::Math::Euler(0, 90, 0));
        std::vector<Engine::Transform*> points;
        for (int i = 0; i < 4; ++i) {
            auto& point = GameObject::Create("Spawn", &level.GetTransform()).GetTransform();
            // Four points 3 apart and centred on x = 0: -4.5, -1.5, 1.5 and 4.5.
            point.SetPosition({float(i) * 3 - 4.5f, 0, 0});
            points.push_back(&point);
        }
        _configurator = &level.AddComponent<LevelOrganization::GameConfigurator>(
            LevelOrganization::GameConfiguratorDef{
                .gameConfig = &_config,
                .botsNames = &_names,
                .survivorAiTemplate = {"Bot",
                                       [](GameObject& r) { BuildSurvivor<SurvivorAI>(r, false); }},
                .hunterAiTemplate = {"Hunter",
                                     [](GameObject& r) {
                                         BuildHunter<Characters::Hunter::HunterAI>(r, false);
                                     }},
                .playerSurvivorTemplate = {"Player",
                                           [](GameObject& r) {
                                               BuildSurvivor<Characters::Survivor::PlayerSurvivor>(
                                                   r, true);
                                           }},
                .playerHunterTemplate = {"PlayerHunter",
                                         [](GameObject& r) {
                                             BuildHunter<Characters::Hunter::PlayerHunter>(r, true);
                                         }},
                .charactersParent = _characters,
                .hunterSpawnPoint = _hunterSpawn,
                .survivorSpawnPoints = points});
    }
    // A destructor's body runs before the members are destroyed, so the store is unregistered
    // while it still exists.
    ~GameModeTest() override { Engine::Preferences::Register(nullptr); }

    // Declared first, so the runtime exists before the constructor body creates the scene's
    // objects. The fixed seed makes the random choices repeat.
    Engine::Runtime _runtime{{.seed = 7}};
    std::unique_ptr<Engine::PreferencesStore> _store = Engine::PreferencesStore::OpenInMemory();
    GameData::SurvivorConfig _botSurvivor{{.speed = 4, .stamina = 10}};
    GameData::SurvivorConfig _playerSurvivor{{.speed = 5, .stamina = 20}};
    GameData::HunterConfig _botHunter{{.speedPercent = 10}};
    GameData::HunterConfig _playerHunter{{.speedPercent = 20}};
    // Takes the addresses of the four tunings above, so it has to be declared after them. Two
    // colours and one flag are fewer than the three bots the tests create, which brings out what
    // happens when either runs short.
    GameData::GameConfig _config{{.survivorColors = {Engine::Color::Red(), Engine::Color::Blue()},
                                  .flags = {"flag_skull"},
                                  .botSurvivorConfig = &_botSurvivor,
                                  .playerSurvivorConfig = &_playerSurvivor,
                                  .botHunterConfig = &_botHunter,
                                  .playerHunterConfig = &_playerHunter}};
    GameData::NamesList _names{{"Ash", "Bea", "Cal", "Dot", "Eve"}};
    Engine::Transform* _characters = nullptr;
    Engine::Transform* _hunterSpawn = nullptr;
    LevelOrganization::GameConfigurator* _configurator = nullptr;
};

TEST_F(GameModeTest, BotsGetColoursInTurnFlagsWhileThereAreAndDistinctNames) {
    BareMode mode(*_configurator);
    // The hunter is created before the bots, and its name joins theirs in the set: one hunter and
    // three bots must give four different names out of the five listed.
    auto* hunter = mode.CreateHunterAI();
    std::vector<SurvivorAI*> bots = mode.CreateSurvivorBots(3);
    ASSERT_EQ(bots.size(), 3u);
    EXPECT_EQ(mode.Bots(), bots);
    std::set<std::string> names{hunter->Hunter()->CharacterName()};
    for (size_t i = 0; i < bots.size(); ++i) {
        Survivor* survivor = bots[i]->Survivor();
        EXPECT_EQ(&survivor->GetTransform().Parent()->GetGameObject(),
                  &_characters->GetGameObject());
        names.insert(survivor->CharacterName());
        // Two colours for three bots: the shuffled colours repeat in turn.
        EXPECT_EQ(survivor->Color(), bots[i % 2]->Survivor()->Color());
        // Bots 0 and 2 share a colour and bot 1 has the other. Without this check, giving all
        // three the same colour would pass.
        EXPECT_NE(survivor->Color(), bots[(i + 1) % 2]->Survivor()->Color());
        EXPECT_EQ(survivor->CurrentStamina(), 10) << "initialised with the bots' tuning";
    }
    EXPECT_EQ(names.size(), 4u) << "no name is given twice";
    // A hunter's speed is the bot survivors' speed raised by its own percentage: 4 plus 10 % is
    // 4.4.
    EXPECT_NEAR(hunter->Hunter()->GetCurrentSpeed(), 4 * 1.1f, 1e-5f);
}

TEST_F(GameModeTest, ThePlayersAreNamedAfterThePlayerAndTheHunterStandsAtItsSpawn) {
    BareMode mode(*_configurator);
    auto* player = mode.CreatePlayerSurvivor();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Survivor()->CharacterName(), "Mira");
    EXPECT_EQ(player->Survivor()->CurrentStamina(), 20);
    auto* hunter = mode.CreatePlayerHunter();
    ASSERT_NE(hunter, nullptr);
    EXPECT_EQ(hunter->Hunter()->CharacterName(), "Mira");
    // The base stays the bot survivors' 4 even for the player's hunter: 4 plus 20 % is 4.8. The
    // player survivor's speed of 5 would give 6.
    EXPECT_NEAR(hunter->Hunter()->GetCurrentSpeed(), 4 * 1.2f, 1e-5f) << "bot survivors' base";
    // Creation itself puts the hunter there; no placing call and no frame comes in between.
    EXPECT_EQ(hunter->GetTransform().Position(), _hunterSpawn->Position());
    EXPECT_EQ(mode.PlayerSurvivor(), player);
    EXPECT_EQ(mode.PlayerHunter(), hunter);
}

TEST_F(GameModeTest, SurvivorsLandOnDistinctPointsFacingTheHunterSpawn) {
    BareMode mode(*_configurator);
    std::vector<Survivor*> survivors;
    for (SurvivorAI* bot : mode.CreateSurvivorBots(3)) survivors.push_back(bot->Survivor());
    survivors.push_back(mode.CreatePlayerSurvivor()->Survivor());
    // PlaceSurvivorsOnPoints may reorder the vector it is given, so a copy is kept to check that
    // nobody was lost or doubled.
    const std::vector<Survivor*> created = survivors;
    mode.PlaceSurvivorsOnPoints(survivors);
    EXPECT_TRUE(std::is_permutation(survivors.begin(), survivors.end(), created.begin()));
    const auto points = _configurator->SurvivorSpawnPoints();
    for (size_t i = 0; i < survivors.size(); ++i) {
        const Vector3 at = survivors[i]->GetTransform().Position();
        // The order after the call is the order of the points: survivor i stands on point i. Four
        // survivors on four different points therefore share none.
        EXPECT_EQ(at, points[i]->Position());
        // The dot product of two unit vectors is 1 only when they point the same way. From the
        // point at x = -4.5, the way to the spawn at z = 10 is about (0.41, 0, 0.91).
        const Vector3 toHunter = Engine::Math::Normalize(_hunterSpawn->Position() - at);
        EXPECT_NEAR(glm::dot(survivors[i]->GetTransform().Forward(), toHunter), 1, 1e-5f);
    }
}

TEST_F(GameModeTest, FewerFlagsThanBotsLeavesTheLaterBotsWithoutOne) {
    BareMode mode(*_configurator);
    std::vector<SurvivorAI*> bots = mode.CreateSurvivorBots(3);
    ASSERT_EQ(bots.size(), 3u);
    // Reaches the renderer through the child named "Flag", which BuildSurvivor creates under the
    // survivor's root.
    auto flagOf = [](SurvivorAI* bot) {
        return bot->GetGameObject()
            .GetTransform()
            .Find("Flag")
            ->GetGameObject()
            .GetComponent<Engine::Renderer>();
    };
    EXPECT_TRUE(flagOf(bots[0])->GetGameObject().ActiveSelf());
    EXPECT_EQ(flagOf(bots[0])->Material()->mainTexture, "flag_skull");
    // The config's single flag went to bot 0. The later bots keep their flag object, but it is
    // switched off.
    for (size_t i : {1u, 2u}) EXPECT_FALSE(flagOf(bots[i])->GetGameObject().ActiveSelf());
}

TEST(GameModeShuffle, IsAPermutationThatReplaysWithTheSeed) {
    std::vector<std::vector<Survivor*>> orders;
    for (int run = 0; run < 2; ++run) {
        // Each run gets its own runtime with the same seed, so both shuffles draw the same random
        // sequence.
        Engine::Runtime runtime({.seed = 11});
        std::vector<Survivor*> survivors;
        // The numbers 1 to 6 serve as survivor pointers. This works because a shuffle only moves
        // pointers; reading through one would be invalid.
        for (int i = 0; i < 6; ++i)
            survivors.push_back(reinterpret_cast<Survivor*>(uintptr_t(i + 1)));
        GameMode::ShuffleSurvivors(survivors);
        orders.push_back(survivors);
    }
    EXPECT_EQ(orders[0], orders[1]);
    // Sorting must bring back 1 to 6, which shows that no entry was lost or doubled.
    std::vector<Survivor*> sorted = orders[0];
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i < sorted.size(); ++i) EXPECT_EQ(uintptr_t(sorted[i]), i + 1);
}

}  // namespace
}  // namespace Shadehold::GameModeLogic
