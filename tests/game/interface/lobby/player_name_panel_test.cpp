// The player's name field: the stored name as the placeholder, every change stored at once, a
// submit that keeps the stored name when nothing was typed, the character limit on a long
// paste, and a typed tag shown as typed.

#include "game/interface/lobby/player_name_panel.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/input/key.h"
#include "engine/ui/input_field.h"
#include "game/game_data/game_data_storage.h"
#include "tests/game/interface/interface_test_util.h"

using namespace InterfaceTest;
using Shadehold::GameData::GameDataStorage;
using Shadehold::UserInterface::Lobby::PlayerNamePanel;

namespace {

// Build is a call of its own and not part of the constructor, so that a test can store a name
// before the panel exists to read it.
class PlayerNamePanelTest : public testing::Test, public Fixture {
protected:
    void Build() {
        Image& face =
            MakeRect("Name", canvas, {100, 100}, {400, 80}).GetGameObject().AddComponent<Image>();
        Text& text = MakeText("Text", &face.GetTransform(), {0, 0}, {400, 80});
        // Both labels cover the whole field, so they are taken out of raycasts for the tap to land
        // on the face, which carries the input field.
        text.SetRaycastTarget(false);
        placeholder = &MakeText("Placeholder", &face.GetTransform(), {0, 0}, {400, 80});
        placeholder->SetRaycastTarget(false);
        field = &face.GetGameObject().AddComponent<InputField>();
        field->SetTextComponent(&text);
        field->SetPlaceholder(placeholder);
        field->SetCharacterLimit(16);
        panel = &face.GetGameObject().AddComponent<PlayerNamePanel>(placeholder);
    }
    // A tap on the field starts the edit.
    void Tap() {
        // The point lies inside the 400 x 80 field placed at (100, 100). The press and the release
        // get a frame each.
        In().QueuePress(0, {200, 140});
        runtime.Step();
        In().QueueRelease(0, {200, 140});
        runtime.Step();
    }
    void Type(const std::string& text) {
        In().QueueText(text);
        runtime.Step();
    }
    // Down and up are queued before a single step, so one frame handles both.
    void Press(Engine::Key key) {
        In().QueueKey(key, true);
        In().QueueKey(key, false);
        runtime.Step();
    }
    void Submit() { Press(Engine::Key::Return); }

    InputField* field = nullptr;
    Text* placeholder = nullptr;
    PlayerNamePanel* panel = nullptr;
};

// No text arrives between the tap and the submit, so there is no change to store and the empty
// field must not replace the name.
TEST_F(PlayerNamePanelTest, ShowsTheStoredNameAndAnEmptySubmitKeepsIt) {
    GameDataStorage::SetPlayerName("Mira");
    Build();
    EXPECT_EQ(placeholder->GetText(), "Mira");
    Tap();
    ASSERT_TRUE(field->IsFocused());
    Submit();
    EXPECT_EQ(GameDataStorage::PlayerName(), "Mira");
    EXPECT_EQ(placeholder->GetText(), "Mira");
}

// Clearing the field is itself a change of its text to "", which on its own would be stored like
// any other; the name must still be there afterwards.
TEST_F(PlayerNamePanelTest, ASubmittedNameIsStoredShownAndTheFieldCleared) {
    Build();
    EXPECT_EQ(placeholder->GetText(), "Player") << "the default name";
    Tap();
    Type("Ash");
    EXPECT_EQ(GameDataStorage::PlayerName(), "Ash") << "stored as typed, before the submit";
    Submit();
    EXPECT_EQ(field->GetText(), "");
    EXPECT_EQ(GameDataStorage::PlayerName(), "Ash") << "the clear's empty text does not remain";
    EXPECT_EQ(placeholder->GetText(), "Ash");
}

// Unlike a submit with nothing typed, there were changes here, and the last one left "". That
// empty text is the stored name, so the placeholder shows it and not the default.
TEST_F(PlayerNamePanelTest, DeletingEveryCharacterStoresAnEmptyNameThatASubmitKeeps) {
    Build();
    Tap();
    Type("Al");
    Press(Engine::Key::Backspace);
    Press(Engine::Key::Backspace);
    EXPECT_EQ(GameDataStorage::PlayerName(), "");
    Submit();
    EXPECT_EQ(GameDataStorage::PlayerName(), "");
    EXPECT_EQ(placeholder->GetText(), "");
}

TEST_F(PlayerNamePanelTest, ALongPasteIsCutToTheLimitAndATagIsShownAsTyped) {
    Build();
    Tap();
    Type(std::string(300, 'x'));
    EXPECT_EQ(GameDataStorage::PlayerName(), std::string(16, 'x'));
    Submit();
    Tap();
    // Exactly 16 characters, 10 for the sprite tag, 3 for the bold tag and 3 for the name, so the
    // limit leaves it whole. A single run holding the raw text, and not bold, shows that neither
    // tag was interpreted.
    Type("<sprite=0><b>Ann");
    Submit();
    EXPECT_EQ(GameDataStorage::PlayerName(), "<sprite=0><b>Ann");
    ASSERT_EQ(placeholder->Runs().size(), 1u);
    EXPECT_EQ(placeholder->Runs()[0].text, "<sprite=0><b>Ann");
    EXPECT_FALSE(placeholder->Runs()[0].bold);
}

}  // namespace
