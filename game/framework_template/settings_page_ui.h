#pragma once
// The settings page: music, sound and vibration switches and a back button to the main page.
// Music and sound go to the saved switches of the audio data; vibration lives in memory only
// and starts on with every run.

#include "engine/core/object.h"
#include "game/framework_template/page_ui.h"

class SwitchButton;

namespace Engine::UI {
class Button;
}

namespace Brightkit {

class AudioDataManager;

struct SettingsPageUIDef {
    PageUIDef page{};
    AudioDataManager* audioDataManager = nullptr;
    Engine::UI::Button* buttonBack = nullptr;
    SwitchButton* musicSwitchButton = nullptr;
    SwitchButton* sfxSwitchButton = nullptr;
    SwitchButton* vibrationSwitchButton = nullptr;
};

class SettingsPageUI final : public PageUI {
public:
    static bool vibrationsEnabled;

    explicit SettingsPageUI(SettingsPageUIDef def = {});

    // Back to the main page, with one parameter: true.
    void OpenMainMenu();
    void SetActiveMusic(bool isActive);
    void SetActiveSFX(bool isActive);
    void SetActiveVibration(bool isActive);

    void OnEnable() override;
    void OnDisable() override;

private:
    AudioDataManager* _audioDataManager;
    Engine::Ref<Engine::UI::Button> _buttonBack;
    Engine::Ref<SwitchButton> _musicSwitchButton;
    Engine::Ref<SwitchButton> _sfxSwitchButton;
    Engine::Ref<SwitchButton> _vibrationSwitchButton;
};

}  // namespace Brightkit
