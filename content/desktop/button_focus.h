#pragma once
// Which on-screen button a gamepad works: the focus moves with the d-pad to the nearest
// pressable button in that direction, and A presses the focused one. Only buttons that are
// active and interactable now take the focus; one that stops being so loses it, and the next
// d-pad or A press focuses the button nearest the top-left of the screen. With a scope set
// (an open pop-up), only the buttons under it count.
//
// The focus is not drawn yet: the pressed button answers as it would to a tap.

#include <vector>

#include "engine/core/object.h"
#include "engine/math/math.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class Button;
}

namespace Shadehold::Desktop {

class ButtonFocus {
public:
    // Null while no pressable button has the focus.
    Engine::UI::Button* Focused() const;
    // `direction` is a screen direction (+Y up). Focuses a first button when none is.
    void Move(Engine::Vector2 direction);
    // Presses the focused button, or focuses a first one when none is.
    void Press();
    // Only buttons under `scope` take the focus from now on; null: every button.
    void SetScope(const Engine::GameObject* scope);

private:
    bool FocusFirst();
    bool Pressable(const Engine::UI::Button& button) const;
    std::vector<Engine::UI::Button*> PressableButtons() const;

    Engine::Ref<Engine::UI::Button> _focused;
    Engine::Ref<const Engine::GameObject> _scope;
};

}  // namespace Shadehold::Desktop
