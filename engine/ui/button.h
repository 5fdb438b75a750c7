#pragma once
// A clickable widget: raises OnClick for every click while it is interactable.

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace Engine::UI {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> OnClick;

    // Clicks as a pointer would (when interactable); for keyboard activation and tests.
    void Press();

    void OnPointerClick(PointerEventData& data) override;
};

}  // namespace Engine::UI
