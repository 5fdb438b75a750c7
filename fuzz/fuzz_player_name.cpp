// Any bytes as a player at the lobby's name field: a script of taps, typing, long pastes,
// Backspace, Return, Keypad Enter and Escape run headless through a real field and name
// panel. After every step the stored name is within the character limit (and so at most four
// bytes a character), nothing holds a control character, the label shows the text literally,
// every change is stored at once and an empty submit keeps the stored name. The field does
// not promise valid UTF-8 (the label draws a bad byte as U+FFFD), so that is not checked.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/input/key.h"
#include "engine/storage/preferences.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/game_data/game_data_storage.h"
#include "game/interface/lobby/player_name_panel.h"

using Shadehold::GameData::GameDataStorage;

namespace {

constexpr int Limit = 16;
constexpr Engine::Vector2 FieldCentre{200, 140};

void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz_player_name: %s\n", what);
    std::abort();
}

Engine::UI::RectTransform& MakeRect(const char* name, Engine::Transform* parent,
                                    Engine::Vector2 corner, Engine::Vector2 size) {
    Engine::GameObject& object =
        Engine::GameObject::CreateWith<Engine::UI::RectTransform>(name, parent);
    auto& rect = *object.GetTransformAs<Engine::UI::RectTransform>();
    rect.SetAnchors(Engine::Vector2(0), Engine::Vector2(0));
    rect.SetPivot(Engine::Vector2(0));
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(corner);
    return rect;
}

// The lobby's name field on a screen canvas, built once: the store is cleared per input.
struct Lobby {
    Lobby() {
        Engine::GameObject& root =
            Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Canvas");
        root.AddComponent<Engine::UI::Canvas>();
        Engine::GameObject& face =
            MakeRect("Name", &root.GetTransform(), {100, 100}, {400, 80}).GetGameObject();
        face.AddComponent<Engine::UI::Image>();
        label = &MakeRect("Text", &face.GetTransform(), {0, 0}, {400, 80})
                     .GetGameObject()
                     .AddComponent<Engine::UI::Text>();
        label->SetRaycastTarget(false);
        placeholder = &MakeRect("Placeholder", &face.GetTransform(), {0, 0}, {400, 80})
                           .GetGameObject()
                           .AddComponent<Engine::UI::Text>();
        placeholder->SetRaycastTarget(false);
        field = &face.AddComponent<Engine::UI::InputField>();
        field->SetTextComponent(label);
        field->SetPlaceholder(placeholder);
        field->SetCharacterLimit(Limit);
        face.AddComponent<Shadehold::UserInterface::Lobby::PlayerNamePanel>(placeholder);
    }
    Engine::Input& In() { return runtime.GetService<Engine::Input>(); }

    Engine::Runtime runtime;
    Engine::PreferencesScope preferences;
    Engine::UI::Text* label = nullptr;
    Engine::UI::Text* placeholder = nullptr;
    Engine::UI::InputField* field = nullptr;
};

Lobby& TheLobby() {
    static Lobby* lobby = new Lobby();  // kept to the end: no teardown order to get wrong
    return *lobby;
}

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

void CheckName(std::string_view name, const char* where) {
    size_t characters = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (!IsContinuation(c)) ++characters;
        const bool c1 = c == 0xC2 && i + 1 < name.size() &&
                        static_cast<unsigned char>(name[i + 1]) <= 0x9F &&
                        IsContinuation(static_cast<unsigned char>(name[i + 1]));
        if (c < 0x20 || c == 0x7F || c1) {
            std::fprintf(stderr, "fuzz_player_name: %s\n", where);
            Require(false, "a control character got through");
        }
    }
    if (characters > size_t(Limit) || name.size() > size_t(4 * Limit)) {
        std::fprintf(stderr, "fuzz_player_name: %s\n", where);
        Require(false, "over the character limit");
    }
}

// Reads the script: each step is one byte of action, typing steps take their text after it.
class Script {
public:
    Script(const uint8_t* data, size_t size) : _data(data), _size(size) {}
    bool Done() const { return _at >= _size; }
    uint8_t Byte() { return Done() ? 0 : _data[_at++]; }
    std::string Text(size_t length) {
        const size_t n = std::min(length, _size - _at);
        std::string text(reinterpret_cast<const char*>(_data + _at), n);
        _at += n;
        return text;
    }

private:
    const uint8_t* _data;
    size_t _size;
    size_t _at = 0;
};

void Press(Lobby& lobby, Engine::Key key) {
    lobby.In().QueueKey(key, true);
    lobby.In().QueueKey(key, false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Lobby& lobby = TheLobby();
    Engine::UI::InputField& field = *lobby.field;
    field.DeactivateInputField();
    field.SetTextWithoutNotify("");
    Engine::Preferences::DeleteAll();

    Script script(data, size);
    while (!script.Done()) {
        const uint8_t action = script.Byte();
        const std::string storedBefore = GameDataStorage::PlayerName();
        const std::string textBefore = field.GetText();
        const bool submitting = field.IsFocused() && (action % 8 == 4 || action % 8 == 5);
        // Typing then Return in one frame: the typed text is submitted, checked by the outcome.
        const bool typedAndSubmitted = field.IsFocused() && action % 8 == 7 && !(action & 0x80);
        switch (action % 8) {
            case 0:  // a few typed characters
                lobby.In().QueueText(script.Text(script.Byte() % 8 + 1));
                break;
            case 1:  // a paste, up to a few hundred bytes
                lobby.In().QueueText(script.Text(size_t(script.Byte()) * 2 + 1));
                break;
            case 2:
                lobby.In().QueuePress(0, FieldCentre);
                lobby.runtime.Step();
                lobby.In().QueueRelease(0, FieldCentre);
                break;
            case 3:
                Press(lobby, Engine::Key::Backspace);
                break;
            case 4:
                Press(lobby, Engine::Key::Return);
                break;
            case 5:
                Press(lobby, Engine::Key::KeypadEnter);
                break;
            case 6:
                Press(lobby, Engine::Key::Escape);
                break;
            default:  // typing and a key in the same frame
                lobby.In().QueueText(script.Text(script.Byte() % 4 + 1));
                Press(lobby, action & 0x80 ? Engine::Key::Backspace : Engine::Key::Return);
                break;
        }
        lobby.runtime.Step();

        const std::string stored = GameDataStorage::PlayerName();
        CheckName(stored, "the stored name");
        CheckName(field.GetText(), "the field's text");
        Require(lobby.label->GetText() == field.GetText() && !lobby.label->RichText(),
                "the label does not show the field's text literally");
        Require(lobby.placeholder->Enabled() == field.GetText().empty(),
                "the placeholder is shown while the field holds text");
        if (submitting) {
            Require(field.GetText().empty(), "a submit did not clear the field");
            Require(stored == (textBefore.empty() ? storedBefore : textBefore),
                    "a submit stored the wrong name");
            Require(lobby.placeholder->GetText() == stored, "the placeholder is not the name");
        } else if (typedAndSubmitted) {
            Require(field.GetText().empty() && lobby.placeholder->GetText() == stored,
                    "a submit after typing did not store and show the name");
        } else if (field.GetText() != textBefore) {
            Require(stored == field.GetText(), "a change of the text was not stored");
        }
    }
    return 0;
}
