/*
 * Fills a card with one power-up's name, icon and description line, and passes that power-up on
 * through OnClick when the card's button is pressed. The button is listened to only while the card
 * is enabled.
 */
#include "game/interface/gameplay/power/power_up_card.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/interface/text_formats.h"
#include "game/power_ups/power_up.h"

namespace Shadehold::UserInterface::Gameplay::Power {

PowerUpCard::PowerUpCard(PowerUpCardDef def)
    : _titleText(def.titleText),
      _icon(def.icon),
      _button(def.button),
      _descriptionText(def.descriptionText) {}

void PowerUpCard::Initialize(PowerUps::PowerUp& powerUp) {
    // Refers to the caller's object rather than a copy. A later Initialize replaces it, so a click
    // reports the power-up shown last.
    _powerUp = &powerUp;
    if (Engine::UI::Text* title = _titleText.Get()) title->SetText(powerUp.Name());
    if (Engine::UI::Image* icon = _icon.Get()) icon->SetSprite(powerUp.Icon());
    if (Engine::UI::Text* line = _descriptionText.Get()) {
        line->SetText(
            FormatPowerUpLine(powerUp.Description(), powerUp.Infinite(), powerUp.Duration()));
    }
}

void PowerUpCard::OnButtonClick() {
    // A click before Initialize has no power-up to report and does nothing.
    if (_powerUp) OnClick(*_powerUp);
}

void PowerUpCard::OnEnable() {
    if (Engine::UI::Button* button = _button.Get())
        button->OnClick.Add(this, &PowerUpCard::OnButtonClick);
}

void PowerUpCard::OnDisable() {
    if (Engine::UI::Button* button = _button.Get()) {
        button->OnClick.Remove(this, &PowerUpCard::OnButtonClick);
    }
}

}  // namespace Shadehold::UserInterface::Gameplay::Power
