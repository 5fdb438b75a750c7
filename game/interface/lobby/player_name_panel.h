#pragma once
// The player's name in the lobby: a text field (on the same object, found when created) whose
// placeholder shows the stored name. Every change of the field's text is stored at once, even
// an empty one; a submit stores the typed name, or keeps the stored one when nothing was
// typed, shows it as the placeholder and clears the field. The name is shown as typed.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Engine::UI {
class InputField;
class Text;
}  // namespace Engine::UI

namespace Shadehold::UserInterface::Lobby {

class PlayerNamePanel : public Engine::Component {
public:
    explicit PlayerNamePanel(Engine::UI::Text* placeholder = nullptr) : _placeholder(placeholder) {}

    void OnSubmitName(const std::string& value);
    void OnValueChanged(const std::string& value);

    Engine::UI::InputField* InputField() const { return _inputField.Get(); }
    Engine::UI::Text* Placeholder() const { return _placeholder.Get(); }

    // Finds the field, shows the stored name and listens to the field.
    void OnCreate() override;
    void OnDestroy() override;

private:
    void ShowPlaceholder(const std::string& name);

    Engine::Ref<Engine::UI::Text> _placeholder;
    Engine::Ref<Engine::UI::InputField> _inputField;
};

}  // namespace Shadehold::UserInterface::Lobby
