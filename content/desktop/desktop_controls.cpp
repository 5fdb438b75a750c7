/*
 * Feeds keyboard, mouse and gamepad input into the game's own on-screen widgets: the joystick, the
 * swipe area, the power-up buttons and the pages' close buttons. OnUpdate() runs the frame in a
 * fixed order: Back, then the search for an open pop-up, then moving, turning, power-ups and the
 * button focus. The pop-up found decides the rest, since it takes the gameplay page away from the
 * play controls and becomes the scope of the focus. Mouse capture is worked out again each frame
 * from the Tab toggle and whether a round is being played.
 */
#include "content/desktop/desktop_controls.h"

#include "content/game/ad_pages_builder.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/joystick.h"
#include "game/interface/finish/finish_page.h"
#include "game/interface/gameplay/gameplay_page.h"
#include "game/interface/gameplay/leave_confirm.h"
#include "game/interface/gameplay/power/power_up_button.h"
#include "game/interface/gameplay/power/power_up_panel.h"
#include "game/interface/gameplay/power/power_ups_screen.h"
#include "game/interface/gameplay/tutorial_screen.h"
#include "game/interface/leader_board.h"
#include "game/interface/lobby/lobby_page.h"
#include "game/interface/swipe_controller.h"
#include "game/interface/ui_system.h"
#include "game/services/notifications/notification_reward_pop_up.h"

namespace Shadehold::Desktop {

namespace {

using Engine::GamepadButton;
using Engine::Input;
using Engine::Key;
using Engine::Vector2;

// The tap that Escape gives the tutorial: off the screen, so no widget takes it.
constexpr int EscapeTapPointer = 90;
const Vector2 EscapeTapPosition{-100, -100};

bool Shown(const Engine::Component* component) {
    return component && component->GetGameObject().ActiveInHierarchy();
}

// Opposite keys cancel to 0, and two keys for the same side count once: A with Left gives -1, not
// -2.
float Axis(const Input& input, Key negative, Key negativeToo, Key positive, Key positiveToo) {
    const bool down = input.KeyHeld(negative) || input.KeyHeld(negativeToo);
    const bool up = input.KeyHeld(positive) || input.KeyHeld(positiveToo);
    return float(up) - float(down);
}

// A stick past the dead zone is passed on unscaled, so with a dead zone of 0.2 the output jumps
// from 0 to just over 0.2.
Vector2 OutsideDeadZone(Vector2 stick, float deadZone) {
    return glm::length(stick) > deadZone ? stick : Vector2(0);
}

UserInterface::Gameplay::LeaveConfirm* LeaveQuestion(
    const UserInterface::Gameplay::GameplayPage& page) {
    return page.GetGameObject().GetComponentInChildren<UserInterface::Gameplay::LeaveConfirm>(true);
}

}  // namespace

// The object is kept across scene loads, so one call serves lobby and rounds alike. The widgets
// belong to the scenes, which is why they are looked up while running and not handed in here.
DesktopControls& DesktopControls::Install(DesktopControlsDef def) {
    Engine::GameObject& object = Engine::GameObject::Create("DesktopControls");
    Engine::Runtime::Current().Scenes().KeepAcrossLoads(object);
    return object.AddComponent<DesktopControls>(def);
}

// A page without a base UI counts as playing as soon as it is shown; one that has a base UI needs
// that active too.
UserInterface::Gameplay::GameplayPage* DesktopControls::PlayingPage(UserInterface::UISystem* ui) {
    UserInterface::Gameplay::GameplayPage* page = ui ? ui->GameplayPage() : nullptr;
    return Shown(page) && (!page->BaseUI() || page->BaseUI()->ActiveInHierarchy()) ? page : nullptr;
}

template <class T>
T* DesktopControls::Found(Engine::Ref<T>& cache) {
    // The search runs only while the cache is empty, which means on every call for as long as no
    // such object exists.
    if (!cache) cache = Engine::FindObjectOfType<T>(true);
    return cache.Get();
}

Engine::GameObject* DesktopControls::ShownAdPage() {
    Content::AdPages* ads = Found(_adPages);
    Engine::GameObject* page = ads ? ads->FullScreenPage() : nullptr;
    return page && page->ActiveInHierarchy() ? page : nullptr;
}

NotificationRewardPopUp* DesktopControls::ShownRewardPopUp() {
    NotificationRewardPopUp* reward = Found(_rewardPopUp);
    return reward && reward->IsShown() ? reward : nullptr;
}

// The first match wins, so the order settles which pop-up gets the focus when several are shown.
// The ad page and the reward come before the gameplay check because they can be open outside a
// round.
Engine::GameObject* DesktopControls::OpenPopUp(UserInterface::UISystem* ui) {
    if (Engine::GameObject* ad = ShownAdPage()) return ad;
    if (NotificationRewardPopUp* reward = ShownRewardPopUp()) return reward->Body();
    UserInterface::Gameplay::GameplayPage* gameplay = ui ? ui->GameplayPage() : nullptr;
    if (!Shown(gameplay)) return nullptr;
    if (auto* leave = LeaveQuestion(*gameplay); leave && leave->IsShown()) return leave->Body();
    if (auto* board = gameplay->LeaderBoard(); Shown(board)) return &board->GetGameObject();
    if (auto* offer = gameplay->PowerUpsScreen(); Shown(offer)) return &offer->GetGameObject();
    if (auto* tutorial = gameplay->TutorialScreen(); Shown(tutorial) && !tutorial->Skipped())
        return &tutorial->GetGameObject();
    return nullptr;
}

void DesktopControls::OnUpdate() {
    Input& input = Input::Get();
    // Keys typed into a field are its own: Escape ends the editing, and no more.
    const bool typing = _wasTyping || input.TextInputActive();
    // Stores the input's own state, not `typing`, which would keep itself true for good.
    _wasTyping = input.TextInputActive();
    UserInterface::UISystem* ui = UserInterface::UISystem::Instance();
    // Back first: a pop-up it opens has the controls from this frame on.
    const bool back = (!typing && input.KeyPressed(Key::Escape)) ||
                      input.Gamepad().ButtonPressed(GamepadButton::B);
    if (ui && back) GoBack(*ui);
    Engine::GameObject* popUp = OpenPopUp(ui);
    // Null under a pop-up, which is how Move(), Turn() and the power-up keys learn to stand down.
    UserInterface::Gameplay::GameplayPage* page = popUp ? nullptr : PlayingPage(ui);
    Move(ui, page, input);
    Turn(ui, page, input);
    if (page && !typing) FirePowerUps(*page, input);
    // Set before the focus is worked, so a d-pad or A press in the frame a pop-up opens already
    // stays inside it.
    _focus.SetScope(popUp);
    WorkFocus(input);
}

// OnUpdate() is what normally lets the mouse go, and it no longer runs once this is disabled.
void DesktopControls::OnDisable() {
    Input::Get().SetMouseCaptured(false);
}

void DesktopControls::Move(UserInterface::UISystem* ui, UserInterface::Gameplay::GameplayPage* page,
                           const Input& input) {
    // Looked up apart from `page`, which is null under a pop-up, when the joystick still has to be
    // sent a zero.
    UserInterface::Gameplay::GameplayPage* gameplay = ui ? ui->GameplayPage() : nullptr;
    Engine::UI::Joystick* joystick = gameplay ? gameplay->MoveJoystick() : nullptr;
    if (!Shown(joystick) || !joystick->Enabled()) return;
    Vector2 direction{0};
    if (page) {
        direction = {Axis(input, Key::A, Key::Left, Key::D, Key::Right),
                     Axis(input, Key::S, Key::Down, Key::W, Key::Up)};
        // Keys win over the stick, which is read only when they add up to nothing, opposite keys
        // held together included.
        if (direction == Vector2(0)) {
            direction = OutsideDeadZone(input.Gamepad().LeftStick(), _def.stickDeadZone);
        }
    }
    joystick->SetDirectionInput(direction);
}

void DesktopControls::Turn(UserInterface::UISystem* ui, UserInterface::Gameplay::GameplayPage* page,
                           Input& input) {
    // Read before any return, so a Tab outside a round is remembered and takes effect in the next
    // one.
    if (input.KeyPressed(Key::Tab)) _captureWanted = !_captureWanted;
    UserInterface::Gameplay::GameplayPage* gameplay = ui ? ui->GameplayPage() : nullptr;
    UserInterface::SwipeController* swipe = gameplay ? gameplay->SwipeController() : nullptr;
    const bool shown = Shown(swipe) && swipe->Enabled();
    const bool playing = shown && page;
    // A pop-up frees the mouse without touching `_captureWanted`, so the capture comes back when
    // it closes.
    input.SetMouseCaptured(playing && _captureWanted);
    if (!playing) {
        if (shown) swipe->SetExternalDrag(false, Vector2(0));  // let go under a pop-up
        return;
    }
    const bool mouseTurns =
        input.MouseCaptured() || input.MouseButtonHeld(Engine::MouseButton::Right);
    const Vector2 stick = OutsideDeadZone(input.Gamepad().RightStick(), _def.stickDeadZone);
    Vector2 moved{0};
    if (mouseTurns) moved += input.MouseMotion() * _def.mouseSensitivity;
    // Mouse motion is already a distance, but the stick is a rate and needs the frame's time. With
    // a turn rate of 0.5, a screen 1920 wide and a 1/60 s frame, a full push moves 0.5 * 1920 / 60
    // = 16.
    moved += stick * _def.stickTurnRate * float(Engine::Screen::Width()) *
             Engine::Time::UnscaledDeltaTime();
    // The drag is held while the mouse is turning even if it did not move this frame, so a pause
    // does not end it.
    swipe->SetExternalDrag(mouseTurns || stick != Vector2(0), moved);
}

void DesktopControls::FirePowerUps(UserInterface::Gameplay::GameplayPage& page,
                                   const Input& input) {
    UserInterface::Gameplay::Power::PowerUpPanel* panel = page.PowerUpPanel();
    if (!Shown(panel)) return;
    const auto& items = panel->Items();
    // Index 0 is Digit1 and index 8 is Digit9, which relies on the digit keys being consecutive in
    // Key. Items past the ninth have no key.
    for (size_t index = 0; index < items.size() && index < 9; ++index) {
        if (!input.KeyPressed(Key(int(Key::Digit1) + int(index)))) continue;
        UserInterface::Gameplay::Power::PowerUpButton* item = items[index].Get();
        if (item && item->Button()) item->Button()->Press();
    }
}

// Deals with one layer per call: each branch returns even when its button cannot be pressed yet,
// so a Back never falls through to the page beneath.
void DesktopControls::GoBack(UserInterface::UISystem& ui) {
    // An open ad page first, through its close button as a finger would press it: while the
    // button is not shown yet (an interstitial's first seconds) the page stays.
    if (ShownAdPage()) {
        // `_adPages` is filled here, because ShownAdPage() has just found its page through it.
        Engine::UI::Button* close = _adPages->CloseButton();
        if (Shown(close) && close->IsInteractable()) close->Press();
        return;
    }
    // The return reward closes by its one button, which collects.
    if (NotificationRewardPopUp* reward = ShownRewardPopUp()) {
        if (Engine::UI::Button* collect = reward->ButtonGetReward();
            collect && collect->IsInteractable())
            collect->Press();
        return;
    }
    UserInterface::Gameplay::GameplayPage* gameplay = ui.GameplayPage();
    if (Shown(gameplay)) {
        if (auto* offer = gameplay->PowerUpsScreen(); Shown(offer)) {
            offer->Hide();
            return;
        }
        if (auto* tutorial = gameplay->TutorialScreen(); Shown(tutorial) && !tutorial->Skipped()) {
            // Press and release share one pointer id, so together they make a whole tap.
            Input::Get().QueuePress(EscapeTapPointer, EscapeTapPosition);
            Input::Get().QueueRelease(EscapeTapPointer, EscapeTapPosition);
            return;
        }
        if (auto* board = gameplay->LeaderBoard(); Shown(board)) {
            // Its close button, so a board still opening (not yet pressable) stays.
            if (auto* close = board->GetGameObject().GetComponentInChildren<Engine::UI::Button>())
                close->Press();
            return;
        }
        // The round would be lost: ask first; asked already, this is the answer.
        if (auto* leave = LeaveQuestion(*gameplay)) {
            if (leave->IsShown())
                leave->Leave();
            else
                leave->Show();
        }
        // Returns without a question to ask too, so Back during a round cannot reach the quit
        // below.
        return;
    }
    if (auto* finish = ui.FinishPage(); Shown(finish)) {
        if (Engine::UI::Button* skip = finish->SkipButton()) skip->Press();
        return;
    }
    // Reached only with no ad, reward, gameplay or finish page shown; if the lobby is not up
    // either, Back does nothing.
    if (Shown(ui.LobbyPage())) OnQuit();
}

void DesktopControls::WorkFocus(const Input& input) {
    const Engine::Gamepad& pad = input.Gamepad();
    const Vector2 direction{float(pad.ButtonPressed(GamepadButton::DPadRight)) -
                                float(pad.ButtonPressed(GamepadButton::DPadLeft)),
                            float(pad.ButtonPressed(GamepadButton::DPadUp)) -
                                float(pad.ButtonPressed(GamepadButton::DPadDown))};
    // The move comes before A, so both in one frame press the newly focused button. Right and Up
    // together give (1, 1), which ButtonFocus::Move() normalizes.
    if (direction != Vector2(0)) _focus.Move(direction);
    if (pad.ButtonPressed(GamepadButton::A)) _focus.Press();
}

}  // namespace Shadehold::Desktop
