/*
 * Carries the player's name between the text field, the placeholder and GameDataStorage. Typing
 * writes to storage at once, while the placeholder changes only on creation and on submit, so the
 * two can differ during typing. The handlers added in OnCreate are removed in OnDestroy, so the
 * field does not call a destroyed panel.
 */
#include "game/interface/lobby/player_name_panel.h"

#include "engine/core/game_object.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/game_data/game_data_storage.h"

namespace Shadehold::UserInterface::Lobby {

using GameData::GameDataStorage;

void PlayerNamePanel::OnCreate() {
    _inputField = GetComponent<Engine::UI::InputField>();
    ShowPlaceholder(GameDataStorage::PlayerName());
    if (Engine::UI::InputField* field = _inputField.Get()) {
        field->OnSubmit.Add(this, &PlayerNamePanel::OnSubmitName);
        field->OnValueChanged.Add(this, &PlayerNamePanel::OnValueChanged);
    }
}

void PlayerNamePanel::OnDestroy() {
    if (Engine::UI::InputField* field = _inputField.Get()) {
        field->OnSubmit.Remove(this, &PlayerNamePanel::OnSubmitName);
        field->OnValueChanged.Remove(this, &PlayerNamePanel::OnValueChanged);
    }
}

void PlayerNamePanel::OnValueChanged(const std::string& value) {
    GameDataStorage::SetPlayerName(value);
}

void PlayerNamePanel::OnSubmitName(const std::string& value) {
    // The name is settled before the field is cleared, since clearing overwrites the stored one.
    // After submitting "Fox", storage goes from "Fox" to empty and back to "Fox".
    const std::string name = value.empty() ? GameDataStorage::PlayerName() : value;
    ShowPlaceholder(name);
    // Clearing notifies OnValueChanged with an empty text; the name stored after it remains.
    if (Engine::UI::InputField* field = _inputField.Get()) field->SetText("");
    GameDataStorage::SetPlayerName(name);
}

void PlayerNamePanel::ShowPlaceholder(const std::string& name) {
    if (Engine::UI::Text* placeholder = _placeholder.Get()) placeholder->SetLiteralText(name);
}

}  // namespace Shadehold::UserInterface::Lobby
