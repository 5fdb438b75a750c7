/*
 * Connects the page's controls to their effects while the page is enabled: OnEnable subscribes to
 * the back button and the switches, and OnDisable takes the same subscriptions back. A switch
 * change then goes to the audio data manager or to the static vibration flag, and the back button
 * asks the page controller for the main page. Controls that are not set are skipped.
 */
#include "game/framework_template/settings_page_ui.h"

#include "engine/ui/button.h"
#include "game/framework_template/main_page_ui.h"
#include "game/services/audio_data_manager.h"
#include "game/services/switch_button.h"

namespace Brightkit {

// Static, so the choice outlasts a page object and can be read without one.
bool SettingsPageUI::vibrationsEnabled = true;

SettingsPageUI::SettingsPageUI(SettingsPageUIDef def)
    : PageUI(std::move(def.page)),
      _audioDataManager(def.audioDataManager),
      _buttonBack(def.buttonBack),
      _musicSwitchButton(def.musicSwitchButton),
      _sfxSwitchButton(def.sfxSwitchButton),
      _vibrationSwitchButton(def.vibrationSwitchButton) {}

void SettingsPageUI::OnEnable() {
    // Each Add in this method needs a Remove with the same object and method in OnDisable, or the
    // page would still react while disabled.
    if (auto* button = _buttonBack.Get()) button->OnClick.Add(this, &SettingsPageUI::OpenMainMenu);
    if (auto* music = _musicSwitchButton.Get())
        music->OnChange.Add(this, &SettingsPageUI::SetActiveMusic);
    if (auto* sfx = _sfxSwitchButton.Get()) sfx->OnChange.Add(this, &SettingsPageUI::SetActiveSFX);
    if (auto* vibration = _vibrationSwitchButton.Get())
        vibration->OnChange.Add(this, &SettingsPageUI::SetActiveVibration);
}

void SettingsPageUI::OnDisable() {
    if (auto* button = _buttonBack.Get())
        button->OnClick.Remove(this, &SettingsPageUI::OpenMainMenu);
    if (auto* music = _musicSwitchButton.Get())
        music->OnChange.Remove(this, &SettingsPageUI::SetActiveMusic);
    if (auto* sfx = _sfxSwitchButton.Get())
        sfx->OnChange.Remove(this, &SettingsPageUI::SetActiveSFX);
    if (auto* vibration = _vibrationSwitchButton.Get())
        vibration->OnChange.Remove(this, &SettingsPageUI::SetActiveVibration);
}

void SettingsPageUI::SetActiveMusic(bool isActive) {
    // Only null is checked on this raw pointer, so a manager that is given must outlive the page.
    if (_audioDataManager) _audioDataManager->SetMusicOn(isActive);
}

void SettingsPageUI::SetActiveSFX(bool isActive) {
    if (_audioDataManager) _audioDataManager->SetSoundsOn(isActive);
}

void SettingsPageUI::SetActiveVibration(bool isActive) {
    vibrationsEnabled = isActive;
}

void SettingsPageUI::OpenMainMenu() {
    // Without a page controller the press does nothing.
    if (IPageUIController* controller = PageController())
        controller->SwitchPageOn<MainPageUI>({true});
}

}  // namespace Brightkit
