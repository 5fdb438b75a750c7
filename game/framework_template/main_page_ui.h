#pragma once
// The main page: "Level N" for the saved level index (empty in random mode) and the button
// that opens the settings page.

#include <string>

#include "engine/core/object.h"
#include "game/framework_template/page_ui.h"

namespace Engine::UI {
class Button;
class Text;
}  // namespace Engine::UI

namespace Brightkit {

class LevelManagerData;

struct MainPageUIDef {
    PageUIDef page{};
    const LevelManagerData* levelManagerData = nullptr;
    Engine::UI::Text* levelText = nullptr;
    Engine::UI::Button* buttonSettings = nullptr;
};

class MainPageUI final : public PageUI {
public:
    explicit MainPageUI(MainPageUIDef def = {});

    // "Level " + (index + 1), or empty in random mode.
    static std::string LevelLabel(const LevelManagerData& data);

    void SetActivate(bool value, const PageParameters& parameters) override;
    void OpenSettingsMenu();

    void OnEnable() override;
    void OnDisable() override;

private:
    const LevelManagerData* _levelManagerData;
    Engine::Ref<Engine::UI::Text> _levelText;
    Engine::Ref<Engine::UI::Button> _buttonSettings;
};

}  // namespace Brightkit
