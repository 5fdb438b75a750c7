#pragma once
// A wrapper of the button on the same object with a plain click event and an
// interactable-changed event.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace Engine::UI {
class Button;
}

namespace Shadehold::UserInterface {

class CustomButtonGUI : public Engine::Component {
public:
    // Raised on every click of the wrapped button.
    Engine::Event<> OnClick;
    // Authored listeners (wired by content), called with the new interactable flag.
    Engine::Event<bool> OnInteractableChanged;

    // Sets the button's interactable flag, then raises OnInteractableChanged.
    void SetInteractable(bool interactable);
    Engine::UI::Button* GetButton() const { return _button.Get(); }

    // Finds the button and listens to its clicks.
    void OnCreate() override;
    void OnDestroy() override;

private:
    void HandleClick();

    Engine::Ref<Engine::UI::Button> _button;
};

}  // namespace Shadehold::UserInterface
