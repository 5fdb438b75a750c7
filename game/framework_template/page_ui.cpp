/*
 * Shows or hides a page's elements as one group. SetActivate acts only when the state changes,
 * while ReOpen shows the elements regardless and marks the page active.
 */
#include "game/framework_template/page_ui.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace Brightkit {

PageUI::PageUI(PageUIDef def) {
    for (Engine::GameObject* element : def.uIElement) uIElement.emplace_back(element);
}

void PageUI::OnCreate() {
    // Only the direct parent is searched; a page at the root keeps a null controller.
    if (Engine::Transform* parent = GetTransform().Parent()) {
        _pageController = parent->GetGameObject().GetComponent<IPageUIController>();
    }
    // Hides directly, because isActivated is already false and SetActivate(false) would return
    // without touching the elements.
    DeactivatedElement();
}

void PageUI::DeactivatedElement() {
    SetElementsActive(false);
}

void PageUI::SetActivate(bool value, const PageParameters&) {
    if (value == isActivated) return;
    SetElementsActive(value);
    isActivated = value;
}

void PageUI::ReOpen() {
    SetElementsActive(true);
    isActivated = true;
}

void PageUI::SetElementsActive(bool active) {
    for (const auto& element : uIElement) {
        if (Engine::GameObject* object = element.Get()) object->SetActive(active);
    }
}

void WarnBadPageParameter(const char* page) {
    Engine::Log::Warning("{}: its first parameter is missing or of another type", page);
}

}  // namespace Brightkit
