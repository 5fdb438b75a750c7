/*
 * Pointer clicks and direct calls both pass through Press, which drops them while the button is
 * not interactable.
 */
#include "engine/ui/button.h"

namespace Engine::UI {

void Button::Press() {
    if (IsInteractable()) OnClick();
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

}  // namespace Engine::UI
