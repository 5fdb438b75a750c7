#pragma once
// A balance on screen (coins or keys): a number that can punch when it changes.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Engine::UI {
class Text;
}

namespace Shadehold::UserInterface {

class CurrencyFrame : public Engine::Component {
public:
    // Shows `amount` as a plain decimal integer. With `animate`, first punches the text's
    // rectangle by (_animForce, _animForce, _animForce) over _animDuration (vibrato 0,
    // elasticity 1); a punch still running is completed first, so quick gains never leave
    // the text scaled.
    void SetCurrencyCount(int amount, bool animate);

    // Authored values.
    void SetCountText(Engine::UI::Text* text);
    void SetAnimDuration(float seconds) { _animDuration = seconds; }
    void SetAnimForce(float force) { _animForce = force; }
    Engine::UI::Text* CountText() const { return _countText.Get(); }

    // Kills the punch without completing it and resets the text's scale to 1.
    void OnDisable() override;

private:
    Engine::Ref<Engine::UI::Text> _countText;
    float _animDuration = 0.3f;
    float _animForce = 0.2f;
};

}  // namespace Shadehold::UserInterface
