/*
 * Feeds text and keys to one input field and checks the stored text, the label and the order of
 * the change, submit and end callbacks. The fixture builds the field and lets its callbacks write
 * to a shared log. Focus, Type and Key each queue input and step the runtime, so their effect is
 * in place when they return. Focus has to come before Type, because an unfocused field takes no
 * text. SetText needs no focus, but its text passes the same character limit and control-character
 * filter.
 */
#include "engine/ui/input_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_util.h"

using namespace UiTest;

namespace {

// Declared before the fixture so it outlives the widgets, which end their edit (and notify)
// when the runtime tears them down.
struct EditLog {
    std::vector<std::string> log;
};

// Bases are destroyed in reverse order, so the UI goes first and the log after it. Swapped, a
// field still being edited at the end of a test would report to a dead vector.
class InputFieldTest : public testing::Test, protected EditLog, public UiFixture {
protected:
    InputFieldTest() {
        Image& background = MakeImage("Field", Root(), {0, 0}, {300, 60});
        field = &background.GetGameObject().AddComponent<InputField>();
        label = &MakeText("Text", background.Rect(), {0, 0}, {300, 60});
        // Both texts cover the whole field and are drawn over it, so they give up raycasts to let
        // the background take the press.
        label->SetRaycastTarget(false);
        placeholder = &MakeText("Placeholder", background.Rect(), {0, 0}, {300, 60});
        placeholder->SetRaycastTarget(false);
        placeholder->SetText("Enter name");
        field->SetTextComponent(label);
        field->SetPlaceholder(placeholder);
        field->OnValueChanged.Add([this](const std::string& t) { log.push_back("changed:" + t); });
        field->OnSubmit.Add([this](const std::string& t) { log.push_back("submit:" + t); });
        field->OnEndEdit.Add([this](const std::string& t) { log.push_back("end:" + t); });
        MakeImage("Elsewhere", Root(), {500, 500}, {100, 100});
    }
    void Focus() {
        Press({10, 10});
        Release({10, 10});
    }
    void Type(const char* text) {
        In().QueueText(text);
        runtime.Step();
    }
    // Press and release are queued for the same frame, so the key is not left held for the next
    // call.
    void Key(Engine::Key key) {
        In().QueueKey(key, true);
        In().QueueKey(key, false);
        runtime.Step();
    }

    InputField* field = nullptr;
    Text* label = nullptr;
    Text* placeholder = nullptr;
};

TEST_F(InputFieldTest, TypingChangesTheTextAndReturnSubmitsThenEndsTheEdit) {
    Type("x");
    EXPECT_EQ(field->GetText(), "");  // not focused: typing goes nowhere
    Focus();
    EXPECT_TRUE(field->IsFocused());
    EXPECT_TRUE(In().TextInputActive());
    Type("ab");
    Key(Key::Backspace);
    // Text and Return arrive in one frame. The text must be applied first, or the submit would
    // carry "a" instead of "ac".
    In().QueueText("c");
    In().QueueKey(Key::Return, true);
    runtime.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"changed:ab", "changed:a", "changed:ac", "submit:ac",
                                             "end:ac"}));
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(In().TextInputActive());
    EXPECT_EQ(label->GetText(), "ac");
}

TEST_F(InputFieldTest, PressingElsewhereEndsTheEditWithoutSubmit) {
    Focus();
    Type("hi");
    // The press alone ends the edit; no release is needed.
    Press({550, 550});
    EXPECT_EQ(log, (std::vector<std::string>{"changed:hi", "end:hi"}));
    EXPECT_EQ(EventSystem::Get().Selected(), nullptr);
}

TEST_F(InputFieldTest, TheCharacterLimitCountsCharactersNotBytes) {
    field->SetCharacterLimit(3);
    Focus();
    Type("abcdef");
    EXPECT_EQ(field->GetText(), "abc");
    // The field is full, so this changes nothing and must not log a second change.
    Type("g");
    EXPECT_EQ(log, (std::vector<std::string>{"changed:abc"}));
    // The limit of three keeps the three two-byte characters, six bytes in all, and drops the "w".
    // Backspace then removes both bytes of the last character, and lowering the limit cuts the
    // stored text at once.
    field->SetText("\xC5\xBC\xC3\xB3\xC5\x82w");  // four two-byte-or-less characters
    EXPECT_EQ(field->GetText(), "\xC5\xBC\xC3\xB3\xC5\x82");
    Key(Key::Backspace);
    EXPECT_EQ(field->GetText(), "\xC5\xBC\xC3\xB3");
    field->SetCharacterLimit(1);
    EXPECT_EQ(field->GetText(), "\xC5\xBC");
}

// A continuation byte no lead byte announced is drawn as a character of its own, so it
// counts as one: a paste of them once stored hundreds of bytes past a 3-character limit.
TEST_F(InputFieldTest, StrayContinuationBytesCountAsCharacters) {
    struct Case {
        std::string typed, kept;
    };
    // In the first case three x fill the limit, so no stray byte fits. In the third, "a", the
    // two-byte character and one stray byte make three. In the last, a three-byte character, a
    // four-byte one and "x" make three, and "!" is dropped.
    const Case cases[] = {
        {"xxx" + std::string(300, '\x9A'), "xxx"},
        {std::string(300, '\x9A'), "\x9A\x9A\x9A"},
        {"a\xC3\xA9\x80\x80", "a\xC3\xA9\x80"},
        {"\xE2\x82\xAC\xF0\x9F\x98\x80x!", "\xE2\x82\xAC\xF0\x9F\x98\x80x"},
    };
    field->SetCharacterLimit(3);
    Focus();
    for (const Case& c : cases) {
        field->SetText("");
        Type(c.typed.c_str());
        EXPECT_EQ(field->GetText(), c.kept) << c.typed.size() << " bytes typed";
    }
}

TEST_F(InputFieldTest, ThePlaceholderShowsOnlyWhileTheTextIsEmpty) {
    EXPECT_TRUE(placeholder->Enabled());
    field->SetText("Bob");
    EXPECT_FALSE(placeholder->Enabled());
    field->SetText("");
    EXPECT_TRUE(placeholder->Enabled());
}

TEST_F(InputFieldTest, ControlCharactersAreDroppedAndEscapeEndsTheEdit) {
    Focus();
    // A newline inside typed text is dropped and does not submit, as the log below shows.
    Type("a\nb\t");
    EXPECT_EQ(field->GetText(), "ab");
    Key(Key::Escape);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(log, (std::vector<std::string>{"changed:ab", "end:ab"}));
}

TEST_F(InputFieldTest, C1ControlsAreDroppedFromTypingAndFromSetText) {
    Focus();
    // The literals are split because a hex escape takes in every hex digit that follows, and "b"
    // and "c" are hex digits.
    Type(
        "a\xC2\x85"
        "b\xC2\x9B"
        "c\xC2\xA0");  // NEL and CSI go, the no-break space stays
    EXPECT_EQ(field->GetText(), "abc\xC2\xA0");
    field->SetText("x\ry\x7F");
    EXPECT_EQ(field->GetText(), "xy");
}

// A dropped control between the two bytes of a C1 control once joined them into one.
TEST_F(InputFieldTest, AC1ControlSplitByADroppedControlIsDroppedToo) {
    struct Case {
        std::string typed, kept;
    };
    // Dropping 01 from C2 01 85 leaves C2 85, a C1 control, which must go as well. In the third
    // case, removing the inner C2 85 brings the outer two bytes together, and they must go too.
    const Case cases[] = {
        {"\xC2\x01\x85", ""},
        {"a\xC2\t\x9B"
         "b",
         "ab"},
        {"\xC2\xC2\x85\x85", ""},
        {"\xC2\x7F\xA0", "\xC2\xA0"},  // a no-break space stays
    };
    Focus();
    for (const Case& c : cases) {
        field->SetText("");
        Type(c.typed.c_str());
        EXPECT_EQ(field->GetText(), c.kept) << c.typed.size() << " bytes typed";
    }
    field->SetText("");
    // The halves arrive in separate frames, so new text has to be judged together with what came
    // before it.
    Type("\xC2\x1B");
    Type("\x9B");  // the second half in the next frame
    EXPECT_EQ(field->GetText(), "");
}

TEST_F(InputFieldTest, ALongPasteIsCutToTheLimitAndShownAsTyped) {
    field->SetCharacterLimit(16);
    Focus();
    // The paste is 300 characters long with its tag at the far end, so the cut leaves plain
    // letters.
    Type(std::string(290, 'n').append("<sprite=0>").c_str());
    EXPECT_EQ(field->GetText(), std::string(16, 'n'));
    field->SetText("<b>Ann</b>");
    // Tags are shown as typed: the label holds one run with all ten characters, and it is not
    // bold.
    ASSERT_EQ(label->Runs().size(), 1u);
    EXPECT_EQ(label->Runs()[0].text, "<b>Ann</b>");
    EXPECT_FALSE(label->Runs()[0].bold);
}

TEST_F(InputFieldTest, ANonInteractableFieldCannotBeEdited) {
    field->SetInteractable(false);
    // The click still lands on the field, which must refuse the focus.
    Focus();
    EXPECT_FALSE(field->IsFocused());
    Type("a");
    EXPECT_EQ(field->GetText(), "");
}

}  // namespace
