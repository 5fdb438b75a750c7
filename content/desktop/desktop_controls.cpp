/*
 * Turns the state of the keyboard, mouse and gamepad into actions on the touch widgets once per
 * frame: the joystick gets a direction, the swipe area gets a drag and buttons get pressed. Pages
 * and widgets are looked up anew each time and skipped while they are not shown, so nothing here
 * has to know when a level starts or ends. What carries over between frames is the Tab choice and
 * the gamepad focus.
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
#include "game/interface/gameplay/power/power_up_button.h"
#include "game/interface/gameplay/power/power_up_panel.h"
#include "game/interface/gameplay/power/power_ups_screen.h"
#include "game/interface/gameplay/tutorial_screen.h"
#include "game/interface/leader_board.h"
#include "game/interface/lobby/lobby_page.h"
#include "game/interface/swipe_controller.h"
#include "game/interface/ui_system.h"
#include "game/level_flow/levels_manager.h"

namespace Shadehold::Desktop {

namespace {

using Engine::GamepadButton;
using Engine::Input;
using Engine::Key;
using Engine::Vector2;

// The tap that Escape gives the tutorial: off the screen, so no widget takes it.
constexpr int EscapeTapPointer = 90;
const Vector2 EscapeTapPosition{-100, -100};

// Takes null, so the result of a lookup can be passed straight in. It does not test whether the
// component itself is enabled; callers that care ask separately.
bool Shown(const Engine::Component* component) {
    return component && component->GetGameObject().ActiveInHierarchy();
}

// Two keys for the same side count once, so A with Left gives -1, and keys for opposite sides
// cancel to 0.
float Axis(const Input& input, Key negative, Key negativeToo, Key positive, Key positiveToo) {
    const bool down = input.KeyHeld(negative) || input.KeyHeld(negativeToo);
    const bool up = input.KeyHeld(positive) || input.KeyHeld(positiveToo);
    return float(up) - float(down);
}

// Tests the length of the whole deflection, not each axis, and does not rescale what passes: with
// a zone of 0.2, a push of 0.2 gives zero and one of 0.21 stays 0.21.
Vector2 OutsideDeadZone(Vector2 stick, float deadZone) {
    return glm::length(stick) > deadZone ? stick : Vector2(0);
}

}  // namespace

// Each call makes another object, and a second one would read the same keys and press the same
// buttons again, so call it once.
DesktopControls& DesktopControls::Install(DesktopControlsDef def) {
    Engine::GameObject& object = Engine::GameObject::Create("DesktopControls");
    Engine::Runtime::Current().Scenes().KeepAcrossLoads(object);
    return object.AddComponent<DesktopControls>(def);
}

UserInterface::Gameplay::GameplayPage* DesktopControls::PlayingPage() const {
    UserInterface::UISystem* ui = UserInterface::UISystem::Instance();
    UserInterface::Gameplay::GameplayPage* page = ui ? ui->GameplayPage() : nullptr;
    // A page without a base UI counts as playing as soon as it is shown; with one, that part has
    // to be active too.
    return Shown(page) && (!page->BaseUI() || page->BaseUI()->ActiveInHierarchy()) ? page : nullptr;
}

void DesktopControls::OnUpdate() {
    Input& input = Input::Get();
    UserInterface::Gameplay::GameplayPage* page = PlayingPage();
    // Move and Turn also run without a page, because Turn still has to read Tab and let go of the
    // mouse then.
    Move(page, input);
    Turn(page, input);
    if (page) FirePowerUps(*page, input);
    UserInterface::UISystem* ui = UserInterface::UISystem::Instance();
    if (ui && (input.KeyPressed(Key::Escape) || input.Gamepad().ButtonPressed(GamepadButton::B))) {
        GoBack(*ui);
    }
    WorkFocus(input);
}

void DesktopControls::OnDisable() {
    // No update runs after this to end the capture, so it is ended here.
    Input::Get().SetMouseCaptured(false);
}

void DesktopControls::Move(UserInterface::Gameplay::GameplayPage* page, const Input& input) {
    Engine::UI::Joystick* joystick = page ? page->MoveJoystick() : nullptr;
    if (!Shown(joystick) || !joystick->Enabled()) return;
    Vector2 direction{Axis(input, Key::A, Key::Left, Key::D, Key::Right),
                      Axis(input, Key::S, Key::Down, Key::W, Key::Up)};
    // The keyboard wins, and the stick is read when the keys add up to nothing. Two keys at once
    // give a diagonal such as (1, 1), passed on without normalizing.
    if (direction == Vector2(0)) {
        direction = OutsideDeadZone(input.Gamepad().LeftStick(), _def.stickDeadZone);
    }
    // Sent on frames with no input too, so that a released key reaches the joystick as zero.
    joystick->SetDirectionInput(direction);
}

void DesktopControls::Turn(UserInterface::Gameplay::GameplayPage* page, Input& input) {
    // Read before the checks below, so Tab works outside a level as well and the choice holds for
    // the next one.
    if (input.KeyPressed(Key::Tab)) _captureWanted = !_captureWanted;
    UserInterface::SwipeController* swipe = page ? page->SwipeController() : nullptr;
    const bool playing = Shown(swipe) && swipe->Enabled();
    // Has to come before the return: this is what frees the mouse once the swipe area is gone.
    input.SetMouseCaptured(playing && _captureWanted);
    if (!playing) return;
    const bool mouseTurns =
        input.MouseCaptured() || input.MouseButtonHeld(Engine::MouseButton::Right);
    const Vector2 stick = OutsideDeadZone(input.Gamepad().RightStick(), _def.stickDeadZone);
    Vector2 moved{0};
    if (mouseTurns) moved += input.MouseMotion() * _def.mouseSensitivity;
    // The stick gives a speed, so it is multiplied by time: at full deflection, 0.6 of a 1920 wide
    // screen over 1/60 second is 19.2 pixels. The mouse motion is already a distance and is not.
    // Unscaled time keeps the turn rate independent of the game's time scale.
    moved += stick * _def.stickTurnRate * float(Engine::Screen::Width()) *
             Engine::Time::UnscaledDeltaTime();
    // A held button counts as a drag even with no movement, like a finger resting on the screen.
    swipe->SetExternalDrag(mouseTurns || stick != Vector2(0), moved);
}

void DesktopControls::FirePowerUps(UserInterface::Gameplay::GameplayPage& page,
                                   const Input& input) {
    UserInterface::Gameplay::Power::PowerUpPanel* panel = page.PowerUpPanel();
    if (!Shown(panel)) return;
    const auto& items = panel->Items();
    for (size_t index = 0; index < items.size() && index < 9; ++index) {
        // Relies on the digit keys having consecutive values: index 2 maps to Digit3. An empty
        // slot keeps its number, so later buttons do not shift.
        if (!input.KeyPressed(Key(int(Key::Digit1) + int(index)))) continue;
        UserInterface::Gameplay::Power::PowerUpButton* item = items[index].Get();
        if (item && item->Button()) item->Button()->Press();
    }
}

// Tries the layers from the top down and returns after the first one shown, so one press goes back
// one step.
void DesktopControls::GoBack(UserInterface::UISystem& ui) {
    // An open ad page first, through its close button as a finger would press it: while the
    // button is not shown yet (an interstitial's first seconds) the page stays.
    if (auto* ads = Engine::FindObjectOfType<Content::AdPages>(true);
        ads && ads->FullScreenPage() && ads->FullScreenPage()->ActiveInHierarchy()) {
        if (Engine::UI::Button* close = ads->CloseButton(); Shown(close) && close->IsInteractable())
            close->Press();
        return;
    }
    UserInterface::Gameplay::GameplayPage* gameplay = ui.GameplayPage();
    if (Shown(gameplay)) {
        if (auto* offer = gameplay->PowerUpsScreen(); Shown(offer)) {
            offer->Hide();
            return;
        }
        // A tutorial already skipped is passed over, so the press goes on to the leaderboard or
        // the level.
        if (auto* tutorial = gameplay->TutorialScreen(); Shown(tutorial) && !tutorial->Skipped()) {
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
        // Reached when nothing lies over the level, so going back now means leaving it.
        if (auto* manager = LevelOrganization::LevelsManager::Instance()) {
            manager->OnSkipButtonClick();
        }
        return;
    }
    if (auto* finish = ui.FinishPage(); Shown(finish)) {
        if (Engine::UI::Button* skip = finish->SkipButton()) skip->Press();
        return;
    }
    if (Shown(ui.LobbyPage())) OnQuit();
}

void DesktopControls::WorkFocus(const Input& input) {
    const Engine::Gamepad& pad = input.Gamepad();
    const Vector2 direction{float(pad.ButtonPressed(GamepadButton::DPadRight)) -
                                float(pad.ButtonPressed(GamepadButton::DPadLeft)),
                            float(pad.ButtonPressed(GamepadButton::DPadUp)) -
                                float(pad.ButtonPressed(GamepadButton::DPadDown))};
    // Zero is held back because Move would answer it by jumping to the first button. Opposite pad
    // buttons cancel to zero as well.
    if (direction != Vector2(0)) _focus.Move(direction);
    // Comes after the move, so a direction and A in the same frame press the newly focused button.
    if (pad.ButtonPressed(GamepadButton::A)) _focus.Press();
}

}  // namespace Shadehold::Desktop
