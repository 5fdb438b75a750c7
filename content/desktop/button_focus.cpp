/*
 * Chooses and moves a gamepad's focus from the buttons' screen positions alone, with no stored
 * neighbours. Each request gathers the live buttons afresh and filters them through Pressable(),
 * so the remembered button is only a candidate that Focused() checks again at every read. Move()
 * and Press() fall back to FocusFirst() when that check fails.
 */
#include "content/desktop/button_focus.h"

#include <limits>
#include <vector>

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"

namespace Shadehold::Desktop {

namespace {

using Engine::UI::Button;

// Starts at the transform itself, so a button sitting on the scope object counts as under it.
bool Under(const Engine::Transform& transform, const Engine::GameObject& scope) {
    for (const Engine::Transform* at = &transform; at; at = at->Parent()) {
        if (&at->GetGameObject() == &scope) return true;
    }
    return false;
}

// The centre on the screen (screen-space canvases: the world is the screen).
Engine::Vector2 Centre(const Button& button) {
    const Engine::UI::RectTransform* rect = Engine::UI::RectTransform::Of(button);
    if (!rect) return Engine::Vector2(0);
    const auto corners = rect->WorldCorners();
    return (Engine::Vector2(corners[0]) + Engine::Vector2(corners[2])) * 0.5f;
}

}  // namespace

void ButtonFocus::SetScope(const Engine::GameObject* scope) {
    _scope = scope;
}

bool ButtonFocus::Pressable(const Button& button) const {
    if (!button.IsInteractable() || !button.GetGameObject().ActiveInHierarchy()) return false;
    const Engine::GameObject* scope = _scope.Get();
    return !scope || Under(button.GetTransform(), *scope);
}

std::vector<Button*> ButtonFocus::PressableButtons() const {
    std::vector<Button*> buttons = Engine::FindObjectsOfType<Button>();
    std::erase_if(buttons, [this](const Button* button) { return !Pressable(*button); });
    return buttons;
}

// `_focused` stays set when the check fails, so a button hidden for a while has the focus again on
// its return, unless FocusFirst() ran in between.
Button* ButtonFocus::Focused() const {
    Button* focused = _focused.Get();
    return focused && Pressable(*focused) ? focused : nullptr;
}

bool ButtonFocus::FocusFirst() {
    // Nearest the top-left: reading order.
    float best = std::numeric_limits<float>::max();
    Button* first = nullptr;
    for (Button* button : PressableButtons()) {
        const Engine::Vector2 at = Centre(*button);
        // Lower is further left and higher up: (100, 900) scores -800 and beats (50, 200) at -150.
        const float score = at.x - at.y;
        if (score < best) {
            best = score;
            first = button;
        }
    }
    _focused = first;
    return first != nullptr;
}

void ButtonFocus::Move(Engine::Vector2 direction) {
    Button* from = Focused();
    if (!from || glm::length(direction) == 0) {
        FocusFirst();
        return;
    }
    direction = glm::normalize(direction);
    const Engine::Vector2 origin = Centre(*from);
    float best = std::numeric_limits<float>::max();
    Button* next = nullptr;
    for (Button* button : PressableButtons()) {
        if (button == from) continue;
        const Engine::Vector2 offset = Centre(*button) - origin;
        const float distance = glm::length(offset);
        // The same centre gives no direction, and the division below needs a length above 0.
        if (distance == 0) continue;
        // The cosine of the angle off `direction`: 1 is dead ahead, and the 0.3 limit admits about
        // 72 degrees to either side.
        const float along = glm::dot(offset, direction) / distance;
        if (along < 0.3f) continue;  // not in that direction
        // Straight ahead wins over near but off to the side.
        const float score = distance * (2.0f - along);
        // A button 100 away dead ahead scores 100; one 80 away at a cosine of 0.5 scores 120 and
        // loses.
        if (score < best) {
            best = score;
            next = button;
        }
    }
    if (next) _focused = next;
}

void ButtonFocus::Press() {
    if (Button* button = Focused()) {
        button->Press();
        return;
    }
    FocusFirst();
}

}  // namespace Shadehold::Desktop
