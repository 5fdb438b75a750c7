#pragma once
// The abstract base of the two rule sets of a level run (hide mode, seek mode). A plain object
// owned by the level's GameConfigurator, which drives it by calling Update once per frame. It
// holds what both modes share: the characters it creates (as children of the level's
// characters parent, destroyed with the level), the pause flag, and the character factory
// that makes bots, the player's character and the hunter from the configurator's templates,
// gives them colours, flags and names, and places the survivors on the spawn points.

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/math/color.h"

namespace Shadehold::GameData {
class GameConfig;
}
namespace Shadehold::LevelOrganization {
class GameConfigurator;
}
namespace Shadehold::Characters::Survivor {
class PlayerSurvivor;
class Survivor;
class SurvivorAI;
}  // namespace Shadehold::Characters::Survivor
namespace Shadehold::Characters::Hunter {
class HunterAI;
class PlayerHunter;
}  // namespace Shadehold::Characters::Hunter
namespace Shadehold::Characters {
class PlayerCharacterController;
}
namespace Shadehold::UserInterface {
class LeaderBoard;
class UISystem;
}  // namespace Shadehold::UserInterface
namespace Shadehold::UserInterface::Gameplay {
class GameplayPage;
}

namespace Shadehold::GameModeLogic {

class GameMode {
public:
    explicit GameMode(LevelOrganization::GameConfigurator& gameConfigurator);
    virtual ~GameMode() = default;
    GameMode(const GameMode&) = delete;
    GameMode& operator=(const GameMode&) = delete;

    // Each mode's own events: the win, and the loss (true when lost by time).
    virtual Engine::Event<>& OnWin() = 0;
    virtual Engine::Event<bool>& OnLose() = 0;
    virtual void Start() = 0;
    virtual void AddBonusTime(float time) = 0;
    virtual void Pause() = 0;
    virtual void Update(float timeDelta) = 0;

    // The created characters still alive; a mode leaves empty what it does not create.
    std::vector<Characters::Survivor::SurvivorAI*> Bots() const;
    Characters::Survivor::PlayerSurvivor* PlayerSurvivor() const { return _playerSurvivor.Get(); }
    Characters::Hunter::PlayerHunter* PlayerHunter() const { return _playerHunter.Get(); }
    Characters::Hunter::HunterAI* HunterAI() const { return _hunterAI.Get(); }

    LevelOrganization::GameConfigurator* GameConfigurator() const {
        return _gameConfigurator.Get();
    }
    const GameData::GameConfig& GameConfig() const;
    bool IsPaused() const { return paused; }
    // The configurator's interface and its gameplay page; null when absent.
    UserInterface::UISystem* UISystem() const;
    UserInterface::Gameplay::GameplayPage* GameplayPage() const;

    // The factory (the modes call these while they are constructed).
    std::vector<Characters::Survivor::SurvivorAI*> CreateSurvivorBots(int count);
    void SetBotFlag(int flagIndex, Characters::Survivor::SurvivorAI& bot);
    Characters::Survivor::PlayerSurvivor* CreatePlayerSurvivor();
    Characters::Hunter::PlayerHunter* CreatePlayerHunter();
    Characters::Hunter::HunterAI* CreateHunterAI();
    // Shuffles `survivors` in place (a plain swap shuffle over the whole range), then puts
    // survivor i on spawn point i, facing the hunter's spawn point.
    void PlaceSurvivorsOnPoints(std::vector<Characters::Survivor::Survivor*>& survivors);
    static void ShuffleSurvivors(std::vector<Characters::Survivor::Survivor*>& survivors);

protected:
    // The objects of `refs` still alive, in order.
    template <class T>
    static std::vector<T*> Present(const std::vector<Engine::Ref<T>>& refs) {
        std::vector<T*> present;
        for (const Engine::Ref<T>& ref : refs) {
            if (T* alive = ref.Get()) present.push_back(alive);
        }
        return present;
    }
    // Mounts the level's camera on the player's character and gives it the page's joystick
    // and swipe area; nothing when one of them is absent.
    void InitializePlayerControl(Characters::PlayerCharacterController& player) const;
    void SetPowerUpsInteractable(bool interactable) const;
    // The results begin: the base controls hide and the leaderboard opens. The board, for the
    // mode's ranking, or null.
    UserInterface::LeaderBoard* ShowLeaderBoard() const;

    bool paused = false;

private:
    int ColorIndexClamped() const;
    Engine::Color NextColor() const;
    std::string TakeName();

    Engine::Ref<LevelOrganization::GameConfigurator> _gameConfigurator;
    std::vector<Engine::Ref<Characters::Survivor::SurvivorAI>> _bots;
    Engine::Ref<Characters::Survivor::PlayerSurvivor> _playerSurvivor;
    Engine::Ref<Characters::Hunter::PlayerHunter> _playerHunter;
    Engine::Ref<Characters::Hunter::HunterAI> _hunterAI;
    std::vector<Engine::Color> _colors;
    std::vector<std::string> _flags;
    std::vector<std::string> _namesList;
    int _colorIndex = 0;
};

}  // namespace Shadehold::GameModeLogic
