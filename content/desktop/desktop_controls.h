#pragma once
// The keyboard, the mouse and the gamepad on top of the game's touch controls, as one
// component on an object kept across loads. It works the same widgets a finger works, so
// the game reads one set of controls:
// - W A S D / the arrow keys / the left stick push the gameplay page's move joystick;
// - the mouse moved with its right button held (or, captured with Tab, moved at all) and
//   the right stick drag the swipe area; Tab does nothing else;
// - 1..9 press the power-up buttons in the row, in order;
// - Escape / the gamepad's B go back: an ad page, the return reward, the power-up offer, the
//   tutorial, the leaderboard and the finish page close as their own buttons close them;
//   during a level they ask whether to leave it, and a second press (or the Leave button)
//   leaves for the lobby; in the lobby OnQuit is raised;
// - the d-pad moves the focus between the pressable buttons and A presses the focused one.
//
// While a pop-up is open (an ad page, the return reward, the leave question, the
// leaderboard, the power-up offer, the tutorial until tapped) the level's controls rest: the
// mouse is free to click it, the joystick and the swipe area are let go, and the focus
// keeps to the pop-up's buttons. While a text field is being typed in, the keys are its own.
//
// It reads Input in its per-frame step. Made after the lobby's objects and before any
// level's, it steps before the level's player controller, which reads the same frame's
// joystick and swipe area.

#include "content/desktop/button_focus.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace Engine {
class GameObject;
class Input;
}  // namespace Engine
class NotificationRewardPopUp;
namespace Shadehold::Content {
class AdPages;
}
namespace Shadehold::UserInterface {
class UISystem;
}
namespace Shadehold::UserInterface::Gameplay {
class GameplayPage;
}

namespace Shadehold::Desktop {

struct DesktopControlsDef {
    float stickDeadZone = 0.2f;     // of the full deflection
    float stickTurnRate = 0.6f;     // screen widths of swipe per second at full deflection
    float mouseSensitivity = 1.0f;  // swipe pixels per pixel of mouse movement
};

class DesktopControls final : public Engine::Component {
public:
    explicit DesktopControls(DesktopControlsDef def = {}) : _def(def) {}

    // The controls on an object of their own, kept across loads. Made once the lobby is up.
    static DesktopControls& Install(DesktopControlsDef def = {});

    // Escape (or B) in the lobby: the player leaves the game.
    Engine::Event<> OnQuit;

    // Tab's choice; the mouse is only captured while a level's controls show and no pop-up
    // is open.
    bool CaptureWanted() const { return _captureWanted; }
    const ButtonFocus& Focus() const { return _focus; }

    void OnUpdate() override;
    void OnDisable() override;

private:
    // The gameplay page while its in-level controls show, else null.
    static UserInterface::Gameplay::GameplayPage* PlayingPage(UserInterface::UISystem* ui);
    // The open pop-up's object, the topmost one first; null when none is open.
    Engine::GameObject* OpenPopUp(UserInterface::UISystem* ui);
    Engine::GameObject* ShownAdPage();
    NotificationRewardPopUp* ShownRewardPopUp();
    // The one T of the run, looked up once it is there.
    template <class T>
    static T* Found(Engine::Ref<T>& cache);
    // `page` is the playing page, or null while no level's controls are the player's.
    void Move(UserInterface::UISystem* ui, UserInterface::Gameplay::GameplayPage* page,
              const Engine::Input& input);
    void Turn(UserInterface::UISystem* ui, UserInterface::Gameplay::GameplayPage* page,
              Engine::Input& input);
    void FirePowerUps(UserInterface::Gameplay::GameplayPage& page, const Engine::Input& input);
    void GoBack(UserInterface::UISystem& ui);
    void WorkFocus(const Engine::Input& input);

    DesktopControlsDef _def;
    ButtonFocus _focus;
    bool _captureWanted = false;
    bool _wasTyping = false;  // a text field took the keys up to this frame
    Engine::Ref<Content::AdPages> _adPages;
    Engine::Ref<NotificationRewardPopUp> _rewardPopUp;
};

}  // namespace Shadehold::Desktop
