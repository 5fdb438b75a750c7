/*
 * Builds the characters of a run and hands them to the mode that asks for them. The constructor
 * shuffles the colours and flags once and takes a working list of names; the creation methods draw
 * on this shared stock, so the order in which a mode calls them decides who gets which colour.
 * Each creation follows the same path: instantiate a template, find its controlling component and
 * the character behind it, initialise that character from the config, dress it and keep a
 * reference for the getters. Placing the survivors is a separate step for characters that already
 * exist.
 */
#include "game/level_flow/game_mode.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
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
#include "game/interface/gameplay/gameplay_page.h"
#include "game/interface/gameplay/power/power_up_panel.h"
#include "game/interface/leader_board.h"
#include "game/interface/ui_system.h"
#include "game/level_flow/game_configurator.h"
#include "game/level_flow/list_extension.h"

namespace Shadehold::GameModeLogic {

using Characters::Hunter::Hunter;
using Characters::Survivor::Survivor;
using Characters::Survivor::SurvivorAI;
using Engine::Vector3;

// The configurator needs its game config by now, because the colours and flags are read through it
// here. The names list may be absent, and then generated names come out empty. Names are later
// removed from this mode's own vector, which leaves the shared list whole for the next run.
GameMode::GameMode(LevelOrganization::GameConfigurator& gameConfigurator)
    : _gameConfigurator(gameConfigurator) {
    _colors = Extensions::ListExtension::OrderedByRandomKeys(GameConfig().SurvivorColors());
    _flags = Extensions::ListExtension::OrderedByRandomKeys(GameConfig().Flags());
    if (const GameData::NamesList* names = gameConfigurator.BotsNames())
        _namesList = names->Names();
}

// Needs a living configurator with a config set: it returns a reference, so it cannot report
// absence with null as the interface getters below do.
const GameData::GameConfig& GameMode::GameConfig() const {
    return *_gameConfigurator->GameConfig();
}

UserInterface::UISystem* GameMode::UISystem() const {
    LevelOrganization::GameConfigurator* configurator = GameConfigurator();
    return configurator ? configurator->UISystem() : nullptr;
}

UserInterface::Gameplay::GameplayPage* GameMode::GameplayPage() const {
    UserInterface::UISystem* ui = UISystem();
    return ui ? ui->GameplayPage() : nullptr;
}

void GameMode::SetPowerUpsInteractable(bool interactable) const {
    UserInterface::Gameplay::GameplayPage* page = GameplayPage();
    if (auto* panel = page ? page->PowerUpPanel() : nullptr) panel->SetInteractable(interactable);
}

// Initialize takes the camera, joystick and swipe area by reference, so all of them are checked
// first; with one missing, the player is left without this set-up.
void GameMode::InitializePlayerControl(Characters::PlayerCharacterController& player) const {
    LevelOrganization::GameConfigurator* configurator = GameConfigurator();
    Engine::Camera* camera = configurator ? configurator->PlayerCamera() : nullptr;
    UserInterface::Gameplay::GameplayPage* page = GameplayPage();
    if (camera && page && page->MoveJoystick() && page->SwipeController())
        player.Initialize(*camera, *page->MoveJoystick(), *page->SwipeController());
}

// Null means either no page or a page without a board; in the second case the base controls are
// hidden all the same.
UserInterface::LeaderBoard* GameMode::ShowLeaderBoard() const {
    UserInterface::Gameplay::GameplayPage* page = GameplayPage();
    if (!page) return nullptr;
    page->HideBaseUI(true);
    UserInterface::LeaderBoard* board = page->LeaderBoard();
    if (board) board->Show();
    return board;
}

std::vector<SurvivorAI*> GameMode::Bots() const {
    return Present(_bots);
}

// Wraps the running index so that colours repeat once they run out: with 6 colours, index 7 gives
// 1, the second colour again. The count check avoids a modulo by zero.
int GameMode::ColorIndexClamped() const {
    const int count = int(_colors.size());
    return count > 0 ? _colorIndex % count : 0;
}

Engine::Color GameMode::NextColor() const {
    return _colors.empty() ? Engine::Color::White() : _colors[size_t(ColorIndexClamped())];
}

// Draws without putting back, so an entry is used once per mode. Bots and the computer-led hunter
// share the list; once it is empty, later characters get an empty name.
std::string GameMode::TakeName() {
    if (_namesList.empty()) return {};
    return Extensions::ListExtension::GetRandomAndRemove(_namesList);
}

// Makes up to `count` bots and returns those that have a survivor. The flag goes by the loop index
// and the colour by the running index, which moves only on success: if bot 1 of a fresh mode
// fails, bot 2 still takes flag 2 but colour 1.
std::vector<SurvivorAI*> GameMode::CreateSurvivorBots(int count) {
    LevelOrganization::GameConfigurator& configurator = *_gameConfigurator;
    const std::vector<Engine::Transform*> points = configurator.SurvivorSpawnPoints();
    std::vector<SurvivorAI*> bots;
    for (int i = 0; i < count; ++i) {
        Engine::GameObject& object =
            configurator.SurvivorAiTemplate().Instantiate(configurator.CharactersParent());
        // Bots beyond the last spawn point keep the position they were instantiated with.
        if (size_t(i) < points.size())
            object.GetTransform().SetPosition(points[size_t(i)]->Position());
        SurvivorAI* bot = object.GetComponent<SurvivorAI>();
        Survivor* survivor = bot ? bot->Survivor() : nullptr;
        if (!survivor) continue;
        survivor->Initialize(*GameConfig().BotSurvivorConfig());
        survivor->SetColor(NextColor());
        SetBotFlag(i, *bot);
        survivor->SetName(TakeName());
        bots.push_back(bot);
        _colorIndex += 1;
    }
    // Replaces the remembered list, so after a second call Bots() would report only the newer
    // group.
    _bots.assign(bots.begin(), bots.end());
    return bots;
}

// Flags do not wrap as colours do: with 4 flags, bots 0 to 3 each get one and bot 4 has its flag
// hidden.
void GameMode::SetBotFlag(int flagIndex, SurvivorAI& bot) {
    Survivor* survivor = bot.Survivor();
    Characters::Survivor::SurvivorVisual* visual = survivor ? survivor->Visual() : nullptr;
    if (!visual) return;
    if (flagIndex < int(_flags.size())) {
        visual->ShowFlag(true);
        visual->SetFlag(_flags[size_t(flagIndex)]);
    } else {
        visual->ShowFlag(false);
    }
}

// Takes the next colour from the same running index as the bots: after 5 bots the player gets
// index 5, while a player created first gets 0 and the bots start at 1.
Characters::Survivor::PlayerSurvivor* GameMode::CreatePlayerSurvivor() {
    LevelOrganization::GameConfigurator& configurator = *_gameConfigurator;
    Engine::GameObject& object =
        configurator.PlayerSurvivorTemplate().Instantiate(configurator.CharactersParent());
    auto* player = object.GetComponent<Characters::Survivor::PlayerSurvivor>();
    Survivor* survivor = player ? player->Survivor() : nullptr;
    if (!survivor) return nullptr;
    survivor->Initialize(*GameConfig().PlayerSurvivorConfig());
    survivor->SetColor(NextColor());
    // The player's own label is not shown.
    survivor->SetName(GameData::GameDataStorage::PlayerName());
    survivor->HideName();
    _playerSurvivor = player;
    _colorIndex += 1;
    return player;
}

namespace {
// Both hunters start here. Without a spawn point the hunter is still created, only with no
// position or rotation passed.
Engine::GameObject& InstantiateAtHunterSpawn(const Engine::Template& hunterTemplate,
                                             LevelOrganization::GameConfigurator& configurator) {
    Engine::Transform* spawn = configurator.HunterSpawnPoint();
    if (!spawn) return hunterTemplate.Instantiate(configurator.CharactersParent());
    return hunterTemplate.Instantiate(configurator.CharactersParent(), spawn->Position(),
                                      spawn->Rotation());
}
}  // namespace

Characters::Hunter::PlayerHunter* GameMode::CreatePlayerHunter() {
    LevelOrganization::GameConfigurator& configurator = *_gameConfigurator;
    Engine::GameObject& object =
        InstantiateAtHunterSpawn(configurator.PlayerHunterTemplate(), configurator);
    auto* player = object.GetComponent<Characters::Hunter::PlayerHunter>();
    Hunter* hunter = player ? player->Hunter() : nullptr;
    if (!hunter) return nullptr;
    hunter->Initialize(*GameConfig().PlayerHunterConfig(), *GameConfig().BotSurvivorConfig());
    hunter->HideName();
    hunter->SetName(GameData::GameDataStorage::PlayerName());
    _playerHunter = player;
    return player;
}

Characters::Hunter::HunterAI* GameMode::CreateHunterAI() {
    LevelOrganization::GameConfigurator& configurator = *_gameConfigurator;
    Engine::GameObject& object =
        InstantiateAtHunterSpawn(configurator.HunterAiTemplate(), configurator);
    auto* brain = object.GetComponent<Characters::Hunter::HunterAI>();
    Hunter* hunter = brain ? brain->Hunter() : nullptr;
    if (!hunter) return nullptr;
    hunter->Initialize(*GameConfig().BotHunterConfig(), *GameConfig().BotSurvivorConfig());
    hunter->SetName(TakeName());
    _hunterAI = brain;
    return brain;
}

// Only swaps entries, so no survivor is lost or doubled. The drawn index must stay below `count`;
// drawing i itself leaves that entry in place.
void GameMode::ShuffleSurvivors(std::vector<Survivor*>& survivors) {
    const int count = int(survivors.size());
    for (int i = 0; i < count; ++i) {
        const int j = Engine::Random::Range(0, count);
        std::swap(survivors[size_t(i)], survivors[size_t(j)]);
    }
}

// The caller's vector stays in its shuffled order afterwards, which matters to code that relies on
// bot order.
void GameMode::PlaceSurvivorsOnPoints(std::vector<Survivor*>& survivors) {
    ShuffleSurvivors(survivors);
    LevelOrganization::GameConfigurator& configurator = *_gameConfigurator;
    const std::vector<Engine::Transform*> points = configurator.SurvivorSpawnPoints();
    Engine::Transform* hunterSpawn = configurator.HunterSpawnPoint();
    // Stops at the shorter list: with 6 survivors and 5 points, the last one after the shuffle is
    // not moved. A null entry is skipped and its point stays free.
    for (size_t i = 0; i < survivors.size() && i < points.size(); ++i) {
        Survivor* survivor = survivors[i];
        if (!survivor) continue;
        const Vector3 point = points[i]->Position();
        // The direction runs from the point to the hunter: point (2, 0, 0) and hunter (2, 0, 5)
        // give (0, 0, 5), normalised to (0, 0, 1).
        const Vector3 look = hunterSpawn ? hunterSpawn->Position() - point : Vector3(0);
        survivor->GetTransform().SetPositionAndRotation(
            point, Engine::Math::LookRotation(Engine::Math::Normalize(look), Engine::Math::Up));
    }
}

}  // namespace Shadehold::GameModeLogic
