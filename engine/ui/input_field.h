#pragma once
// A single-line text field. A press on it selects it and starts editing (asking the
// platform for text input); while editing, the text typed each frame is added (up to
// CharacterLimit characters), Backspace removes the last
// character, Return or Keypad Enter submits, Escape ends the edit and keeps the text.
// Selecting anything else ends the edit too.
//
// Notifications: OnValueChanged(text) after every change of the text (typing, deleting,
// SetText); on Return, OnSubmit(text) then OnEndEdit(text); any other end of an edit only
// OnEndEdit(text). The placeholder graphic is shown exactly while the text is empty; the
// text label (when set) shows the text literally (no tag in it is read).
//
// The text never holds control characters (C0, DEL, C1): they are dropped from what is typed
// and from SetText alike.

#include <string>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/selectable.h"

namespace Engine::UI {

class Text;

class InputField : public Selectable, public ISelectHandler, public IDeselectHandler {
public:
    Event<const std::string&> OnValueChanged;
    Event<const std::string&> OnSubmit;
    Event<const std::string&> OnEndEdit;

    const std::string& GetText() const { return _text; }
    // Controls dropped, cut to the character limit; raises OnValueChanged when the text
    // changes.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);

    // In characters (UTF-8 code points); 0 means no limit. Cuts the current text.
    int CharacterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int limit);

    void SetTextComponent(Text* label);
    void SetPlaceholder(Graphic* placeholder);
    Text* TextComponent() const { return _textComponent.Get(); }
    Graphic* Placeholder() const { return _placeholder.Get(); }

    bool IsFocused() const { return _focused; }
    // Unscaled time when the caret last came back on: the edit began or the text changed.
    // Its blink counts from there, so a caret never hides just as the player looks for it.
    float CaretShownSince() const { return _caretShownSince; }
    // Starts or ends editing as a press or another selection would.
    void ActivateInputField();
    void DeactivateInputField();

    void OnSelect() override;
    void OnDeselect() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    bool Apply(std::string text);  // true when the text changed
    void EndEdit(bool submit);
    void Refresh();

    std::string _text;
    int _characterLimit = 0;
    Ref<Text> _textComponent;
    Ref<Graphic> _placeholder;
    bool _focused = false;
    float _caretShownSince = 0;
};

}  // namespace Engine::UI
