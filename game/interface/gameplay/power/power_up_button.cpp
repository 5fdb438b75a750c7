/*
 * Follows one power-up from the press to its end. A press greys the button out, activates the
 * power-up through the manager and starts one of two sequences, WaitForEnd for a power-up without
 * a time limit and RunTimer for a timed one; both finish in FinishRun. The handle _timer holds the
 * running sequence, so a new press or disabling the button stops the old one. Until Initialize has
 * run, a press does nothing. The owned count is read from the game data storage at each use and
 * not cached here.
 */
#include "game/interface/gameplay/power/power_up_button.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/characters/survivor/player_survivor.h"
#include "game/characters/survivor/survivor.h"
#include "game/game_data/game_data_storage.h"
#include "game/interface/text_formats.h"
#include "game/level_flow/game_configurator.h"
#include "game/level_flow/game_mode.h"
#include "game/power_ups/power_up.h"
#include "game/power_ups/power_ups_manager.h"

namespace Shadehold::UserInterface::Gameplay::Power {

namespace {
int OwnedCount(const PowerUps::PowerUp& powerUp) {
    return GameData::GameDataStorage::GetPowerUpCount(powerUp.ID());
}
}  // namespace

PowerUpButton::PowerUpButton(PowerUpButtonDef def)
    : _timerText(def.timerText),
      _countText(def.countText),
      _icon(def.icon),
      _group(def.group),
      _inactiveAlpha(def.inactiveAlpha) {}

void PowerUpButton::OnCreate() {
    _btn = GetComponent<Engine::UI::Button>();
    SHADEHOLD_ASSERT(_btn, "a power-up button's object has no Button");
    _btn->OnClick.Add(this, &PowerUpButton::OnButtonClicked);
}

void PowerUpButton::OnDisable() {
    _timer.Stop();
}

void PowerUpButton::Initialize(PowerUps::PowerUp& powerUp) {
    _powerUp = &powerUp;
    // Written here because DeactivateButton, which also writes the count, runs only when none is
    // owned.
    ShowCount();
    if (Engine::UI::Image* icon = _icon.Get()) icon->SetSprite(powerUp.Icon());
    if (OwnedCount(powerUp) <= 0) DeactivateButton();
}

void PowerUpButton::ActivateButton() {
    SetPressable(true, 1);
}

void PowerUpButton::DeactivateButton() {
    SetPressable(false, _inactiveAlpha);
}

void PowerUpButton::SetPressable(bool pressable, float alpha) {
    if (Engine::UI::Button* button = _btn.Get()) button->SetInteractable(pressable);
    if (Engine::UI::CanvasGroup* group = _group.Get()) group->SetAlpha(alpha);
    ShowCount();
}

void PowerUpButton::OnButtonClicked() {
    PowerUps::PowerUp* powerUp = _powerUp;
    PowerUps::PowerUpsManager* manager = PowerUps::PowerUpsManager::Instance();
    // A button made pressable again by the panel may stand at a count of 0.
    if (!powerUp || !manager || OwnedCount(*powerUp) <= 0 || BlockedByAttack()) return;
    DeactivateButton();
    manager->ActivatePowerUp(*powerUp);
    // DeactivateButton wrote the count before the activation, which may have changed it.
    ShowCount();
    // A second press while it still runs follows the new run only.
    _timer.Stop();
    if (powerUp->Infinite()) {
        // This text stays for the whole run, as WaitForEnd does not touch it.
        SetTimerText(std::string(InfiniteTime));
        ShowTimer(true);
        _timer = Engine::StartSequence(*this, WaitForEnd(*powerUp));
    } else {
        _timer = Engine::StartSequence(*this, RunTimer(*powerUp));
    }
}

// Reads _powerUp without a null check, so OnButtonClicked has to test it first. Each link from the
// configurator to the survivor may be null, and a missing one means the press is not blocked.
bool PowerUpButton::BlockedByAttack() const {
    if (!_powerUp->IsArmedByActivation()) return false;
    // The level launcher hands every power-up the configurator of the level it starts, so the
    // power-up's own configurator is the launcher's current level.
    LevelOrganization::GameConfigurator* configurator = _powerUp->GameConfigurator();
    GameModeLogic::GameMode* mode = configurator ? configurator->CurrentGameMode() : nullptr;
    // Only hide mode has a player survivor.
    Characters::Survivor::PlayerSurvivor* player = mode ? mode->PlayerSurvivor() : nullptr;
    Characters::Survivor::Survivor* survivor = player ? player->Survivor() : nullptr;
    return survivor && survivor->Attacking();
}

Engine::Sequence PowerUpButton::WaitForEnd(PowerUps::PowerUp& powerUp) {
    // The power-up is polled through a reference held across the wait, which relies on the asset
    // outliving the button.
    co_await Engine::WaitWhile([&powerUp] { return powerUp.Active; });
    FinishRun();
}

Engine::Sequence PowerUpButton::RunTimer(PowerUps::PowerUp& powerUp) {
    ShowTimer(true);
    while (true) {
        // Read afresh on each pass, so a remaining time that changes during the run is followed.
        // If it starts at 2.5 and falls by one a second, the passes see about 2.5, 1.5 and 0.5,
        // and the fourth, 3 s in, ends the run.
        const float remaining = powerUp.RemainingTime();
        if (remaining <= 0) break;
        SetTimerText(FormatMinutesSeconds(remaining));
        co_await Engine::WaitSeconds(1);
    }
    FinishRun();
}

void PowerUpButton::FinishRun() {
    ShowCount();
    // With none left the button stays greyed out, though its count has been refreshed and its
    // timer still goes away.
    if (_powerUp && OwnedCount(*_powerUp) > 0) ActivateButton();
    ShowTimer(false);
}

void PowerUpButton::ShowCount() const {
    Engine::UI::Text* count = _countText.Get();
    // Before Initialize there is no power-up to count, so the text keeps what it had.
    if (count && _powerUp) count->SetText(std::to_string(OwnedCount(*_powerUp)));
}

void PowerUpButton::ShowTimer(bool shown) const {
    if (Engine::UI::Text* timer = _timerText.Get()) timer->GetGameObject().SetActive(shown);
}

void PowerUpButton::SetTimerText(std::string text) const {
    if (Engine::UI::Text* timer = _timerText.Get()) timer->SetText(std::move(text));
}

}  // namespace Shadehold::UserInterface::Gameplay::Power
