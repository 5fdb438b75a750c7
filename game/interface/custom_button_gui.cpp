/*
 * Passes clicks of the button on the same object on to this component's own event. The button is
 * looked up once, at creation, and the subscription made then is undone at destruction.
 */
#include "game/interface/custom_button_gui.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"

namespace Shadehold::UserInterface {

void CustomButtonGUI::OnCreate() {
    _button = GetComponent<Engine::UI::Button>();
    if (Engine::UI::Button* button = _button.Get()) {
        button->OnClick.Add(this, &CustomButtonGUI::HandleClick);
    }
}

void CustomButtonGUI::OnDestroy() {
    if (Engine::UI::Button* button = _button.Get()) {
        button->OnClick.Remove(this, &CustomButtonGUI::HandleClick);
    }
}

void CustomButtonGUI::HandleClick() {
    OnClick();
}

void CustomButtonGUI::SetInteractable(bool interactable) {
    if (Engine::UI::Button* button = _button.Get()) button->SetInteractable(interactable);
    // Raised even when there is no button or the flag has not changed.
    if (OnInteractableChanged.HasListeners()) OnInteractableChanged(interactable);
}

}  // namespace Shadehold::UserInterface
