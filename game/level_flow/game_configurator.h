#pragma once
// The per-level driver on the root object of every level hierarchy. It holds the level's
// authored references (map, camera, tasks, character templates, spawn points, tuning) that the
// game modes, the exit, the bot brains and the power-ups read.
//
// It is initialised by the level launcher after the scene has loaded, creates and owns the
// running game mode, prepares the level's tasks, walks the player through the power-up choice
// and the tutorial, starts the mode and feeds it the frame time; it records the outcome of the
// mode (finish type, the first pass of the level with its key), sends the level's analytics
// and raises OnWin / OnLose.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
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
namespace Shadehold::Analytics {
enum class ProgressionType;
}
namespace Shadehold::LevelTasks {
class GameplayTask;
}
namespace Shadehold::GameModeLogic {
class GameMode;
}
namespace Shadehold::UserInterface {
class UISystem;
}
namespace Shadehold::PowerUps {
class PowerUp;
}
namespace Shadehold::UserInterface::Gameplay::Power {
class PowerUpCard;
}
namespace Shadehold::Characters::Hunter {
class Hunter;
}
namespace Shadehold::Characters::Survivor {
class Survivor;
}

namespace Shadehold::LevelOrganization {

class LevelExit;
class LevelsManager;

// How the last level run ended so far; TimeIsOver is the first loss by time of a run, for
// which extra time is offered.
enum class FinishType { Win = 0, Lose = 1, TimeIsOver = 2 };

struct GameConfiguratorDef {
    Map* map = nullptr;
    Engine::Camera* playerCamera = nullptr;
    LevelOrganization::LevelExit* levelExit = nullptr;
    std::vector<LevelTasks::GameplayTask*> tasks{};    // every task point, in authored order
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

    // Raised by the outcome: a win, a loss (the launcher listens).
    Engine::Event<> OnWin;
    Engine::Event<> OnLose;

    // Called once by the launcher right after the scene has loaded.
    void Initialize(UserInterface::UISystem* uiSystem, LevelsManager* levelsManager);
    UserInterface::UISystem* UISystem() const { return _uiSystem.Get(); }
    LevelOrganization::LevelsManager* LevelsManager() const { return _levelsManager.Get(); }
    // Creates hide mode with all characters held, offers the power-ups, and starts the mode
    // once the offer and the tutorial are closed.
    void StartHideModeGame();
    // Creates seek mode with the player hunter and the bots held, offers the hunter's
    // power-ups, and starts the mode once the offer and the tutorial are closed. Its tasks are
    // active without outlines; there is no task list and there are no pointers.
    void StartSeekModeGame();
    // The hunter wears the monster skin of the chapter the lobby shows; nothing without one.
    void SetHunterSkin(Characters::Hunter::Hunter* hunter) const;
    void InitializePowerUpFrames(
        const std::vector<UserInterface::Gameplay::Power::PowerUpCard*>& powerUpFrames,
        const std::vector<PowerUps::PowerUp*>& powerUps);
    void OnPowerUpsScreenHide();
    void OnTutorialClosed();
    // After a time-out: the extra time the player took, then the hunt goes on.
    void AddBonusTimeAndContinueGame();

    // The level-key roll of hide mode, on every task completion.
    void OnTaskCompleted(LevelTasks::GameplayTask& task);
    bool KeyHandedOut() const { return _keyCollected; }

    // The results: the leaderboard closed opens the finish page with the reward; the finish
    // page's skip pays it; its bonus money counts the pass.
    void OnLeaderBoardClosed();
    void OnFinishPageClosed();
    void OnBonusMoneyClick();
    // Coins of this run: completed active tasks (seek mode: kills) × CoinsPerTask.
    int CurrentReward = 0;
    int GetCompletedTasksCount() const;
    // Whether this level's key of the running mode was earned before.
    bool IsHasKeyAlready() const;

    FinishType CurrentFinishType() const { return _finishType; }
    int TimeOverNumber() const { return _timeOverNumber; }
    bool IsKeyCollected() const { return _finishType == FinishType::Win; }

    // The running mode; null before a mode is started. The configurator owns it and listens to
    // its outcome.
    GameModeLogic::GameMode* CurrentGameMode() const { return _currentGameMode.get(); }
    void SetCurrentGameMode(std::unique_ptr<GameModeLogic::GameMode> mode);

    // Puts the tasks in random order and activates the first GameConfig.MaxTasksOnLevel of
    // them (their outlines follow); with `hideOutline` no outline shows at all.
    void PrepareLevelTasks(bool hideOutline);

    // Frame-rate sampling: from StartCountFPS on, each frame adds floor(1 / frame time).
    void StartCountFPS() { _countFps = true; }
    void StopCountFPS();
    // The integer average of the sampled frames; 0 when none was sampled.
    int AverageFps() const {
        return _framesSinceStartLevel > 0 ? _fpsSum / _framesSinceStartLevel : 0;
    }

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    LevelOrganization::Map* Map() const { return _map.Get(); }
    Engine::Camera* PlayerCamera() const { return _playerCamera.Get(); }
    LevelOrganization::LevelExit* LevelExit() const { return _levelExit.Get(); }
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
    Engine::Ref<LevelOrganization::LevelExit> _levelExit;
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
    void OnGameWin();
    void OnGameLose(bool isTimeOver);
    void SaveCompleteLevelData();
    void SendFailAnalyticsEvents();
    // The level's progression event through the analytics module (none without one); a win or a
    // loss also sends the run's average frame rate.
    void SendLevelProgression(Analytics::ProgressionType type) const;
    void ShowGameResults();
    void ListenToPages(bool listen);
    // A mode without a player survivor is the hunter's.
    bool IsSeekMode() const;
    // The running mode's bots' survivors, in bot order.
    std::vector<Characters::Survivor::Survivor*> BotSurvivors() const;
    // Shows the power-up screen with one card per offered power-up.
    void OfferPowerUps(const std::vector<PowerUps::PowerUp*>& offered);
    // The last step of a start: the screen's closing continues it (at once without a screen).
    void AwaitPowerUpsScreen();

    Engine::Ref<UserInterface::UISystem> _uiSystem;
    Engine::Ref<LevelOrganization::LevelsManager> _levelsManager;
    std::unique_ptr<GameModeLogic::GameMode> _currentGameMode;
    FinishType _finishType = FinishType::Win;
    int _timeOverNumber = 0;
    bool _keyCollected = false;
    bool _countFps = false;
    int _framesSinceStartLevel = 0;
    int _fpsSum = 0;
};

}  // namespace Shadehold::LevelOrganization
