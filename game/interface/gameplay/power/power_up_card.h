#pragma once
// One offered power-up on the power-up selection screen: its name, icon and one line of what
// it does and for how long, and a button that raises OnClick with it. (The card's artwork says
// that a pick is had by watching an ad.) The button is listened to while the card is enabled.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace Engine::UI {
class Button;
class Image;
class Text;
}  // namespace Engine::UI
namespace Shadehold::PowerUps {
class PowerUp;
}

namespace Shadehold::UserInterface::Gameplay::Power {

struct PowerUpCardDef {
    Engine::UI::Text* titleText = nullptr;
    Engine::UI::Image* icon = nullptr;
    Engine::UI::Button* button = nullptr;
    Engine::UI::Text* descriptionText = nullptr;  // may be absent
};

class PowerUpCard final : public Engine::Component {
public:
    explicit PowerUpCard(PowerUpCardDef def = {});

    // Raised on each button click once a power-up is shown.
    Engine::Event<PowerUps::PowerUp&> OnClick;

    // Shows `powerUp` (title = its Name, icon = its Icon, the line of FormatPowerUpLine). The power-up assets outlive the card.
    void Initialize(PowerUps::PowerUp& powerUp);
    // Null before Initialize.
    PowerUps::PowerUp* PowerUp() const { return _powerUp; }

    void OnButtonClick();

    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Ref<Engine::UI::Text> _titleText;
    Engine::Ref<Engine::UI::Image> _icon;
    Engine::Ref<Engine::UI::Button> _button;
    Engine::Ref<Engine::UI::Text> _descriptionText;
    PowerUps::PowerUp* _powerUp = nullptr;
};

}  // namespace Shadehold::UserInterface::Gameplay::Power
