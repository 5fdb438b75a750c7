#pragma once
// One owned power-up in the gameplay page's row: its icon and owned count, and a button that
// fires it. Fired, the button greys out and shows the time left, once a second of game time
// ("--:--" for a power-up without a time limit), until the power-up ends; then it comes back
// only if the player still owns one. In hide mode the gas spray and the flashlight cannot be
// fired while the player's survivor is in the middle of an attack.
//
// The template adds the Button before this component: it is found on the same object when
// this one is created.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/sequence/sequence.h"

namespace Engine::UI {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace Engine::UI
namespace Shadehold::PowerUps {
class PowerUp;
}

namespace Shadehold::UserInterface::Gameplay::Power {

struct PowerUpButtonDef {
    Engine::UI::Text* timerText = nullptr;
    Engine::UI::Text* countText = nullptr;
    Engine::UI::Image* icon = nullptr;
    Engine::UI::CanvasGroup* group = nullptr;
    float inactiveAlpha = 0.5f;  // group alpha of a greyed-out button
};

class PowerUpButton final : public Engine::Component {
public:
    static constexpr std::string_view InfiniteTime = "--:--";

    explicit PowerUpButton(PowerUpButtonDef def = {});

    // Shows `powerUp` (icon, owned count) and greys the button out when none is owned. The
    // power-up assets outlive the button.
    void Initialize(PowerUps::PowerUp& powerUp);
    // Pressable, full alpha, the owned count.
    void ActivateButton();
    // Not pressable, the inactive alpha, the owned count.
    void DeactivateButton();
    // Fires the power-up and follows it to its end; refused while it may not fire (none
    // owned, or an attack of the player's survivor is playing and this is an aimed kind).
    void OnButtonClicked();

    // Null before Initialize.
    PowerUps::PowerUp* PowerUp() const { return _powerUp; }
    Engine::UI::Button* Button() const { return _btn.Get(); }

    void OnCreate() override;
    // Stops following the power-up; a greyed-out button stays so.
    void OnDisable() override;

private:
    bool BlockedByAttack() const;
    void ShowCount() const;
    void ShowTimer(bool shown) const;
    void SetTimerText(std::string text) const;
    void SetPressable(bool pressable, float alpha);
    // Back to pressable if one is still owned; the timer goes away.
    void FinishRun();
    Engine::Sequence WaitForEnd(PowerUps::PowerUp& powerUp);
    Engine::Sequence RunTimer(PowerUps::PowerUp& powerUp);

    Engine::Ref<Engine::UI::Text> _timerText;
    Engine::Ref<Engine::UI::Text> _countText;
    Engine::Ref<Engine::UI::Image> _icon;
    Engine::Ref<Engine::UI::CanvasGroup> _group;
    float _inactiveAlpha;
    PowerUps::PowerUp* _powerUp = nullptr;
    Engine::Ref<Engine::UI::Button> _btn;
    Engine::SequenceHandle _timer;
};

}  // namespace Shadehold::UserInterface::Gameplay::Power
