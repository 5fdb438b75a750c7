#pragma once
// The row of power-up buttons on the gameplay page during a level: one button for each given
// power-up of which the player owns at least one, in the given order. The whole row is inert
// until the running mode lets the player act (SetInteractable); disabled when the level ends,
// it drops its buttons and turns inert again, so the next level starts empty.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/template.h"

namespace Shadehold::PowerUps {
class PowerUp;
}

namespace Shadehold::UserInterface::Gameplay::Power {

class PowerUpButton;

struct PowerUpPanelDef {
    Engine::Template itemTemplate{};  // its root carries a PowerUpButton
};

class PowerUpPanel final : public Engine::Component {
public:
    explicit PowerUpPanel(PowerUpPanelDef def = {});

    // Replaces the buttons: one from the template under the panel for each power-up in order
    // whose owned count is above 0, pressable or greyed out as the panel is. The power-up
    // assets outlive the panel.
    void SetPowerUps(const std::vector<PowerUps::PowerUp*>& powerUps);
    // Stores the flag and activates (true) or greys out (false) every button, also one whose
    // power-up still runs or of which none is owned.
    void SetInteractable(bool isInteractable);
    // Destroys the buttons' objects (at the end of the frame) and forgets them at once.
    void ClearPrevious();

    bool IsInteractable() const { return _interactable; }
    // The current buttons in order; entries read empty once destroyed.
    const std::vector<Engine::Ref<PowerUpButton>>& Items() const { return _items; }

    void OnDisable() override;

private:
    Engine::Template _itemTemplate;
    std::vector<Engine::Ref<PowerUpButton>> _items;
    bool _interactable = false;
};

}  // namespace Shadehold::UserInterface::Gameplay::Power
