/*
 * Tests the settings page together with the parts it depends on: a page controller, a main page,
 * switches, their savers and the audio manager. A press on a switch has to travel to the live
 * setting and to the stored preferences, and a page built afresh has to read it back. The fixture
 * builds the whole page tree in one call, so a test can destroy it and open it again while the
 * preferences and the audio manager live on. The vibration flag is static and outlives the page as
 * well, so a test that changes it has to reset it.
 */
#include "game/framework_template/settings_page_ui.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/storage/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/framework_template/main_page_ui.h"
#include "game/framework_template/page_ui_controller.h"
#include "game/services/audio_data_manager.h"
#include "game/services/switch_button.h"

namespace {

using namespace Brightkit;
using Engine::Preferences;

// The settings page under a controller with a main page; each switch has a saver under the
// key of its setting.
class SettingsPageUITest : public testing::Test {
protected:
    // Can be called again once the old root is destroyed: it builds a new tree and points the
    // fixture's fields at it. The pages and switches are added before Initialize, and the settings
    // page is switched on last.
    void Open() {
        root = &Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Pages");
        pages = &root->AddComponent<PageUIController>();
        Engine::GameObject& mainPage = Engine::GameObject::Create("Main", &root->GetTransform());
        mainElement = &Engine::GameObject::Create("Main element", &mainPage.GetTransform());
        mainPage.AddComponent<MainPageUI>(MainPageUIDef{.page = {.uIElement = {mainElement}}});
        Engine::GameObject& page = Engine::GameObject::Create("Settings", &root->GetTransform());
        Engine::GameObject& element =
            Engine::GameObject::Create("Settings element", &page.GetTransform());
        // The music and sound savers use the audio manager's own key constants, so a switch and
        // the manager share one stored entry. Vibration uses a key of its own.
        music = &Switch("Music", element, AudioDataManager::MusicKey);
        sfx = &Switch("Sound", element, AudioDataManager::SoundKey);
        vibration = &Switch("Vibration", element, "vibrationIsOn");
        back = &Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Back",
                                                                          &element.GetTransform())
                    .AddComponent<Engine::UI::Button>();
        page.AddComponent<SettingsPageUI>(SettingsPageUIDef{.page = {.uIElement = {&element}},
                                                            .audioDataManager = &audio,
                                                            .buttonBack = back,
                                                            .musicSwitchButton = music,
                                                            .sfxSwitchButton = sfx,
                                                            .vibrationSwitchButton = vibration});
        pages->Initialize();
        pages->SwitchPageOn<SettingsPageUI>();
        runtime.RunFor(0.2f);  // the savers restore after 100 ms
    }
    SwitchButton& Switch(const std::string& name, Engine::GameObject& parent,
                         const std::string& key) {
        Engine::GameObject& object = Engine::GameObject::Create(name, &parent.GetTransform());
        auto& button = object.AddComponent<SwitchButton>();
        // The saver sits on the same object as its switch, so destroying the page tree takes both
        // away and leaves only the stored value.
        object.AddComponent<SwitchSaver>(SwitchSaverDef{.saveKey = key, .switchButton = &button});
        return button;
    }
    // Calls the pointer handler directly with a default event, so no raycast or screen position is
    // involved.
    static void Press(SwitchButton& button) {
        Engine::UI::PointerEventData press;
        button.OnPointerDown(press);
    }

    Engine::Runtime runtime;
    Engine::PreferencesScope preferences;
    AudioDataManager audio;
    // These pointers are null until Open has run, and they dangle between destroying the root and
    // the next Open.
    Engine::GameObject* root = nullptr;
    PageUIController* pages = nullptr;
    Engine::GameObject* mainElement = nullptr;
    SwitchButton* music = nullptr;
    SwitchButton* sfx = nullptr;
    SwitchButton* vibration = nullptr;
    Engine::UI::Button* back = nullptr;
};

TEST_F(SettingsPageUITest, OnAFirstStartEverySwitchShowsOn) {
    Open();
    EXPECT_TRUE(music->IsOn());
    EXPECT_TRUE(sfx->IsOn());
    EXPECT_TRUE(vibration->IsOn());
    // The fallback of -1 tells a missing key from a stored 0, so a 1 proves that the first opening
    // wrote the value.
    EXPECT_EQ(Preferences::GetInt("vibrationIsOn", -1), 1);
    EXPECT_TRUE(SettingsPageUI::vibrationsEnabled);
}

TEST_F(SettingsPageUITest, PressedSwitchesApplyTheirSettingAreSavedAndComeBackOnTheNextOpening) {
    Open();
    Press(*music);
    Press(*vibration);
    EXPECT_FALSE(audio.IsMusicOn());
    // The sound switch was not pressed, so this shows that one switch leaves the other's setting
    // alone.
    EXPECT_TRUE(audio.IsSoundsOn());
    EXPECT_FALSE(SettingsPageUI::vibrationsEnabled);
    EXPECT_EQ(Preferences::GetInt("is_music_on", -1), 0);
    EXPECT_EQ(Preferences::GetInt("vibrationIsOn", -1), 0);

    Engine::DestroyImmediate(*root);
    // The static flag is still false from the press above. Without this reset the check after
    // reopening would pass even if nothing had been restored.
    SettingsPageUI::vibrationsEnabled = true;  // a new run: vibration starts on in memory
    Open();
    EXPECT_FALSE(music->IsOn());
    EXPECT_TRUE(sfx->IsOn());
    EXPECT_FALSE(vibration->IsOn());
    EXPECT_FALSE(SettingsPageUI::vibrationsEnabled) << "the restored switch tells the page";
    // A press flips the restored state, so a switch that came back off turns the music on again.
    Press(*music);
    EXPECT_TRUE(audio.IsMusicOn());
    // Puts the static flag back, so that tests run later in the same process do not start with
    // vibration off.
    SettingsPageUI::vibrationsEnabled = true;
}

TEST_F(SettingsPageUITest, BackGoesToTheMainPage) {
    Open();
    // Opening the settings page has left the main page's element inactive, so its later activation
    // must come from the back button.
    EXPECT_FALSE(mainElement->ActiveSelf());
    back->Press();
    EXPECT_TRUE(mainElement->ActiveSelf());
    EXPECT_EQ(pages->CurrentActivePage(), pages->GetPage<MainPageUI>());
}

}  // namespace
