#pragma once
// The page shown while a level runs. It holds the in-level controls and overlays and hands
// them out to the level logic, which drives them: the move joystick and the swipe area, the
// remaining time, the alive count with one status frame per survivor, the alarm, the start
// countdown, the start and level-passed banners, the tutorial, the blood screen of the kill
// animation and the task progress bar; the time won ("+15 s", rising by the timer whenever the
// time left jumps up) and the key banner (when the exit is first marked); and the leaderboard, task list and pointers and the
// power-up screen and panel, which the level logic reaches through the accessors.
//
// Every reference is authored and may be absent; an operation on an absent one does nothing.

#include <optional>
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/ui/image.h"  // the task progress bar's users fill it

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class Graphic;
class Joystick;
class Text;
}  // namespace Engine::UI
namespace Shadehold::Characters::Survivor {
class Survivor;
}

namespace Shadehold::UserInterface {
class LeaderBoard;
class SwipeController;
}  // namespace Shadehold::UserInterface
namespace Shadehold::UserInterface::Gameplay::Tasks {
class TasksList;
class TasksPointersScreen;
}  // namespace Shadehold::UserInterface::Gameplay::Tasks
namespace Shadehold::UserInterface::Gameplay::Power {
class PowerUpPanel;
class PowerUpsScreen;
}  // namespace Shadehold::UserInterface::Gameplay::Power

namespace Shadehold::UserInterface::Gameplay {

class AlarmScreen;
class GameCountdown;
class SurvivorsStatusPanel;
class TutorialScreen;

// Handles rather than pointers, so that widgets known here only by name can be handed in by
// whoever builds the page.
struct GameplayPageDef {
    Engine::Ref<Engine::UI::Joystick> moveJoystick{};
    Engine::Ref<SwipeController> swipeController{};
    Engine::Ref<Engine::GameObject> baseUI{};  // the in-level controls
    Engine::Ref<Engine::GameObject> timerGO{};
    Engine::Ref<Engine::UI::Text> timerText{};
    Engine::Ref<Engine::UI::Text> survivorsCountText{};
    Engine::Ref<Engine::UI::Graphic> levelPassedText{};  // banners; their wording is authored
    Engine::Ref<Engine::UI::Graphic> startText{};
    Engine::Ref<GameCountdown> countdown{};
    Engine::Ref<LeaderBoard> leaderBoard{};
    Engine::Ref<SurvivorsStatusPanel> survivorsStatusPanel{};
    Engine::Ref<Engine::UI::Image> bloodScreen{};
    Engine::Ref<AlarmScreen> alarmScreen{};
    Engine::Ref<Tasks::TasksPointersScreen> tasksPointersScreen{};
    Engine::Ref<Tasks::TasksList> tasksList{};
    Engine::Ref<Power::PowerUpsScreen> powerUpsScreen{};
    Engine::Ref<Power::PowerUpPanel> powerUpPanel{};
    Engine::Ref<TutorialScreen> tutorialScreen{};
    Engine::Ref<Engine::UI::Image>
        taskProgressBar{};  // a filled image; its object is shown and hidden
    Engine::Ref<Engine::UI::Text> bonusTimeText{};   // by the timer; rises and fades
    Engine::Ref<Engine::UI::Graphic> keyBanner{};    // "you have the key": faded as a banner
};

class GameplayPage : public Engine::Component {
public:
    // Seconds a banner takes to fade in, and to fade out after it has been held.
    static constexpr float BannerFadeDuration = 0.5f;
    static constexpr float BannerHoldTime = 2.0f;

    explicit GameplayPage(GameplayPageDef def = {});

    // Time gained between two timer writes shows by the timer from this much (seconds).
    static constexpr float ShownBonusFrom = 1;
    static constexpr float BonusRiseTime = 1.2f;  // seconds the "+N s" takes to rise and fade
    static constexpr float BonusRise = 70;        // its rise, in the page's units

    // The timer reads the time as "mm:ss" (whole hours dropped). Time left that jumps up
    // while the timer is shown (a task's bonus, a kill's) shows "+N s" rising by it.
    void SetTimerTime(float timeInSeconds);
    void ShowTimer(bool show);
    // Hides (or shows again) the in-level controls.
    void HideBaseUI(bool hide);

    // Once per level, after the survivors exist: the status frames, and the alive count
    // "alive/total", kept up to date by every survivor's OnDeath.
    void CheckSurvivorsStatus(std::span<Characters::Survivor::Survivor* const> survivors);
    // Rewrites the alive count.
    void OnSurvivorDied();

    void ShowStartText();
    void ShowLevelPassedText();
    // Shows the banner from alpha 0: fades in, holds, fades out, then deactivates it. A fade
    // still running is dropped without its remaining steps.
    void AnimateFadeText(Engine::UI::Graphic* text);

    Engine::UI::Joystick* MoveJoystick() const { return _moveJoystick.Get(); }
    UserInterface::SwipeController* SwipeController() const { return _swipeController.Get(); }
    GameCountdown* Countdown() const { return _countdown.Get(); }
    UserInterface::LeaderBoard* LeaderBoard() const { return _leaderBoard.Get(); }
    Gameplay::SurvivorsStatusPanel* SurvivorsStatusPanel() const {
        return _survivorsStatusPanel.Get();
    }
    Engine::UI::Image* BloodScreen() const { return _bloodScreen.Get(); }
    Gameplay::AlarmScreen* AlarmScreen() const { return _alarmScreen.Get(); }
    Tasks::TasksPointersScreen* TasksPointersScreen() const { return _tasksPointersScreen.Get(); }
    Tasks::TasksList* TasksList() const { return _tasksList.Get(); }
    Power::PowerUpsScreen* PowerUpsScreen() const { return _powerUpsScreen.Get(); }
    Power::PowerUpPanel* PowerUpPanel() const { return _powerUpPanel.Get(); }
    Gameplay::TutorialScreen* TutorialScreen() const { return _tutorialScreen.Get(); }
    Engine::UI::Image* TaskProgressBar() const { return _taskProgressBar.Get(); }

    // The base controls and the timer object, which the modes also switch directly.
    Engine::GameObject* BaseUI() const { return _baseUI.Get(); }
    Engine::GameObject* TimerGO() const { return _timerGO.Get(); }
    Engine::UI::Text* TimerText() const { return _timerText.Get(); }
    Engine::UI::Text* SurvivorsCountText() const { return _survivorsCountText.Get(); }
    Engine::UI::Graphic* StartText() const { return _startText.Get(); }
    Engine::UI::Graphic* LevelPassedText() const { return _levelPassedText.Get(); }
    Engine::UI::Text* BonusTimeText() const { return _bonusTimeText.Get(); }
    Engine::UI::Graphic* KeyBanner() const { return _keyBanner.Get(); }

    // Listens to the task screen's exit marker for the key banner.
    void OnCreate() override;
    void OnDestroy() override;
    // Blood screen cleared (colour kept), timer hidden, base controls shown.
    void OnEnable() override;
    // Both banners deactivated, their fades dropped.
    void OnDisable() override;

private:
    void UpdateSurvivorsCount();
    void ShowBonusTime(float seconds);
    void OnExitMarked();

    Engine::Ref<Engine::UI::Joystick> _moveJoystick;
    Engine::Ref<UserInterface::SwipeController> _swipeController;
    Engine::Ref<Engine::GameObject> _baseUI;
    Engine::Ref<Engine::GameObject> _timerGO;
    Engine::Ref<Engine::UI::Text> _timerText;
    Engine::Ref<Engine::UI::Text> _survivorsCountText;
    Engine::Ref<Engine::UI::Graphic> _levelPassedText;
    Engine::Ref<Engine::UI::Graphic> _startText;
    Engine::Ref<GameCountdown> _countdown;
    Engine::Ref<UserInterface::LeaderBoard> _leaderBoard;
    Engine::Ref<Gameplay::SurvivorsStatusPanel> _survivorsStatusPanel;
    Engine::Ref<Engine::UI::Image> _bloodScreen;
    Engine::Ref<Gameplay::AlarmScreen> _alarmScreen;
    Engine::Ref<Tasks::TasksPointersScreen> _tasksPointersScreen;
    Engine::Ref<Tasks::TasksList> _tasksList;
    Engine::Ref<Power::PowerUpsScreen> _powerUpsScreen;
    Engine::Ref<Power::PowerUpPanel> _powerUpPanel;
    Engine::Ref<Gameplay::TutorialScreen> _tutorialScreen;
    Engine::Ref<Engine::UI::Image> _taskProgressBar;
    Engine::Ref<Engine::UI::Text> _bonusTimeText;
    Engine::Ref<Engine::UI::Graphic> _keyBanner;
    std::optional<Engine::Vector2> _bonusTimeHome;  // where the rise starts
    std::optional<float> _lastTimerTime;            // the last time written while shown
    std::vector<Engine::Ref<Characters::Survivor::Survivor>> _survivors;  // set per level
};

}  // namespace Shadehold::UserInterface::Gameplay
