/*
 * Builds a row of buttons from a template and applies one shared flag to them. SetPowerUps and
 * SetInteractable may come in either order, because the flag is stored and given to buttons made
 * later.
 */
#include "game/interface/gameplay/power/power_up_panel.h"

#include "engine/core/game_object.h"
#include "game/game_data/game_data_storage.h"
#include "game/interface/gameplay/power/power_up_button.h"
#include "game/power_ups/power_up.h"

namespace Shadehold::UserInterface::Gameplay::Power {

namespace {
void ApplyInteractable(PowerUpButton& button, bool interactable) {
    if (interactable) {
        button.ActivateButton();
    } else {
        button.DeactivateButton();
    }
}
}  // namespace

PowerUpPanel::PowerUpPanel(PowerUpPanelDef def) : _itemTemplate(std::move(def.itemTemplate)) {}

void PowerUpPanel::SetPowerUps(const std::vector<PowerUps::PowerUp*>& powerUps) {
    ClearPrevious();
    for (PowerUps::PowerUp* powerUp : powerUps) {
        // Null entries and power-ups the player does not own are skipped, so the row can be
        // shorter than the list.
        if (!powerUp || GameData::GameDataStorage::GetPowerUpCount(powerUp->ID()) <= 0) continue;
        Engine::GameObject& object = _itemTemplate.Instantiate(&GetTransform());
        PowerUpButton* button = object.GetComponent<PowerUpButton>();
        SHADEHOLD_ASSERT(button, "the power-up button template's root has no PowerUpButton");
        button->Initialize(*powerUp);
        _items.emplace_back(button);
        // Comes after Initialize, so the panel's flag has the last word on the new button's state.
        ApplyInteractable(*button, _interactable);
    }
}

void PowerUpPanel::SetInteractable(bool isInteractable) {
    _interactable = isInteractable;
    for (const Engine::Ref<PowerUpButton>& item : _items) {
        if (PowerUpButton* button = item.Get()) ApplyInteractable(*button, isInteractable);
    }
}

void PowerUpPanel::ClearPrevious() {
    for (const Engine::Ref<PowerUpButton>& item : _items) {
        // A button destroyed elsewhere reads null here and is passed over.
        if (PowerUpButton* button = item.Get()) Engine::Destroy(button->GetGameObject());
    }
    _items.clear();
}

void PowerUpPanel::OnDisable() {
    ClearPrevious();
    // The row is already empty at this point, so this only resets the flag.
    SetInteractable(false);
}

}  // namespace Shadehold::UserInterface::Gameplay::Power
