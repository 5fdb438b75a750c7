#include "engine/ui/input_field.h"

#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"

namespace Engine::UI {
namespace {

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Continuation bytes a UTF-8 lead byte announces.
int ContinuationsAfter(unsigned char lead) {
    if (lead >= 0xF0) return lead <= 0xF7 ? 3 : 0;
    if (lead >= 0xE0) return 2;
    return lead >= 0xC0 ? 1 : 0;
}

// Byte length of the first `limit` code points of a UTF-8 text. A continuation byte no lead
// byte announced is a character of its own (the label draws it as one), so a paste of them
// cannot pass the limit.
size_t PrefixBytes(const std::string& text, int limit) {
    int count = 0;
    int expected = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (IsContinuation(c) && expected > 0) {
            --expected;
            continue;
        }
        if (count == limit) return i;
        ++count;
        expected = ContinuationsAfter(c);
    }
    return text.size();
}

// Drops the C0 controls, DEL and the C1 controls (U+0080..U+009F, two bytes in UTF-8), so a
// paste cannot carry line breaks or terminal escapes into a single-line text. A C1 control is
// looked for in what is kept: a dropped byte between its two halves must not let it through.
std::string WithoutControls(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    for (const char byte : text) {
        const auto c = static_cast<unsigned char>(byte);
        if (c < 0x20 || c == 0x7F) continue;
        if (IsContinuation(c) && c <= 0x9F && !kept.empty() &&
            static_cast<unsigned char>(kept.back()) == 0xC2) {
            kept.pop_back();
            continue;
        }
        kept += byte;
    }
    return kept;
}

void RemoveLastCodePoint(std::string& text) {
    while (!text.empty()) {
        bool start = !IsContinuation(static_cast<unsigned char>(text.back()));
        text.pop_back();
        if (start) return;
    }
}

}  // namespace

bool InputField::Apply(std::string text) {
    text = WithoutControls(text);
    if (_characterLimit > 0) text.resize(PrefixBytes(text, _characterLimit));
    if (text == _text) return false;
    _text = std::move(text);
    _caretShownSince = Time::UnscaledTime();
    Refresh();
    return true;
}

void InputField::SetText(std::string text) {
    if (Apply(std::move(text))) OnValueChanged(_text);
}

void InputField::SetTextWithoutNotify(std::string text) {
    Apply(std::move(text));
}

void InputField::SetCharacterLimit(int limit) {
    _characterLimit = limit < 0 ? 0 : limit;
    SetText(_text);
}

void InputField::SetTextComponent(Text* label) {
    _textComponent = label;
    Refresh();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    _placeholder = placeholder;
    Refresh();
}

void InputField::Refresh() {
    // What was typed is shown as typed, tags included.
    if (Text* label = _textComponent.Get()) label->SetLiteralText(_text);
    if (Graphic* placeholder = _placeholder.Get()) placeholder->SetEnabled(_text.empty());
}

void InputField::ActivateInputField() {
    if (_focused || !IsInteractable()) return;
    _focused = true;
    _caretShownSince = Time::UnscaledTime();
    Input::Get().SetTextInputActive(true);
    EventSystem& events = EventSystem::Get();
    if (events.Selected() != &GetGameObject()) events.SetSelected(&GetGameObject());
}

void InputField::DeactivateInputField() {
    EndEdit(false);
}

void InputField::EndEdit(bool submit) {
    if (!_focused) return;
    _focused = false;
    Input::Get().SetTextInputActive(false);
    EventSystem& events = EventSystem::Get();
    if (events.Selected() == &GetGameObject()) events.SetSelected(nullptr);
    std::string text = _text;
    if (submit) OnSubmit(text);
    OnEndEdit(text);
}

void InputField::OnSelect() {
    ActivateInputField();
}

void InputField::OnDeselect() {
    EndEdit(false);
}

void InputField::OnEnable() {
    Refresh();
}

void InputField::OnDisable() {
    EndEdit(false);
    Selectable::OnDisable();
}

void InputField::OnUpdate() {
    Selectable::OnUpdate();
    if (!_focused) return;
    if (!IsInteractable()) {
        EndEdit(false);
        return;
    }
    Input& input = Input::Get();
    if (!input.TextTyped().empty()) SetText(_text + input.TextTyped());
    if (input.KeyPressed(Key::Backspace) && !_text.empty()) {
        std::string shorter = _text;
        RemoveLastCodePoint(shorter);
        SetText(std::move(shorter));
    }
    if (input.KeyPressed(Key::Return) || input.KeyPressed(Key::KeypadEnter)) {
        EndEdit(true);
    } else if (input.KeyPressed(Key::Escape)) {
        EndEdit(false);
    }
}

}  // namespace Engine::UI
