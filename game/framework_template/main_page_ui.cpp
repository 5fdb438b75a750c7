/*
 * Refreshes the level label when the page is activated and sends clicks on the settings button to
 * the page controller. The label is not updated in between, so an index changed while the page is
 * open shows at the next activation. The button is subscribed only while the component is enabled.
 */
#include "game/framework_template/main_page_ui.h"

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/framework_template/level_manager_data.h"
#include "game/framework_template/settings_page_ui.h"

namespace Brightkit {

MainPageUI::MainPageUI(MainPageUIDef def)
    : PageUI(std::move(def.page)),
      _levelManagerData(def.levelManagerData),
      _levelText(def.levelText),
      _buttonSettings(def.buttonSettings) {}

std::string MainPageUI::LevelLabel(const LevelManagerData& data) {
    if (data.LevelRandomMode()) return {};
    // The saved index counts from 0, so 0 reads "Level 1"; an index past the template list is
    // shown as it is, 7 as "Level 8".
    return "Level " + std::to_string(data.LevelIndex() + 1);
}

void MainPageUI::OnEnable() {
    if (Engine::UI::Button* button = _buttonSettings.Get())
        button->OnClick.Add(this, &MainPageUI::OpenSettingsMenu);
}

void MainPageUI::OnDisable() {
    if (Engine::UI::Button* button = _buttonSettings.Get())
        button->OnClick.Remove(this, &MainPageUI::OpenSettingsMenu);
}

void MainPageUI::SetActivate(bool value, const PageParameters& parameters) {
    PageUI::SetActivate(value, parameters);
    // Hiding the page leaves the old text in place.
    if (!value || !_levelManagerData) return;
    if (Engine::UI::Text* label = _levelText.Get()) label->SetText(LevelLabel(*_levelManagerData));
}

void MainPageUI::OpenSettingsMenu() {
    if (IPageUIController* controller = PageController())
        controller->SwitchPageOn<SettingsPageUI>();
}

}  // namespace Brightkit
