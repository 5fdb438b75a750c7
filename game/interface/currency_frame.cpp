/*
 * Writes a balance into a text and can punch that text's scale when the amount changes. The text
 * is fetched from its reference on each use, so without one both showing an amount and disabling
 * do nothing.
 */
#include "game/interface/currency_frame.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"

namespace Shadehold::UserInterface {

namespace Tweening = Engine::Tweening;

void CurrencyFrame::SetCountText(Engine::UI::Text* text) {
    _countText = text;
}

void CurrencyFrame::SetCurrencyCount(int amount, bool animate) {
    Engine::UI::Text* text = _countText.Get();
    if (!text) return;
    if (animate) {
        Engine::Transform& rect = text->GetTransform();
        Tweening::Kill(rect, true);
        Tweening::PunchScale(rect, Engine::Vector3(_animForce), _animDuration, 0, 1);
    }
    text->SetText(std::to_string(amount));
}

void CurrencyFrame::OnDisable() {
    Engine::UI::Text* text = _countText.Get();
    if (!text) return;
    // Killing without completing leaves the scale wherever the punch had taken it, so the reset
    // has to follow the kill.
    Tweening::Kill(text->GetTransform(), false);
    text->GetTransform().SetLocalScale(Engine::Vector3(1));
}

}  // namespace Shadehold::UserInterface
