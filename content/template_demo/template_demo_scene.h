#pragma once
// The demo scene: the page system (loader, main with "Level N", settings, end of level with
// the wheel and the arrow bar), the tap-to-start overlay, and the game controller over the
// level templates (a ball rolled by a joystick to a finish line, a follow camera, a progress
// bar). The handles are what a scripted finger needs to play it.

#include <string>

#include "engine/core/object.h"

namespace Engine {
class GameObject;
class Runtime;
}  // namespace Engine
namespace Engine::UI {
class Button;
class RectTransform;
class Text;
}  // namespace Engine::UI
class SwitchButton;
namespace Brightkit {
class LevelManager;
class PageController;
class UIFakeMainScreen;
}  // namespace Brightkit

namespace Shadehold::Content::TemplateDemo {

struct TemplateDemoAssets;
class TemplateDemoDirector;

inline constexpr const char* SceneName = "TemplateDemo";

struct TemplateDemoScene {
    Engine::Ref<Brightkit::PageController> pages;
    Engine::Ref<Brightkit::LevelManager> levels;
    Engine::Ref<Brightkit::UIFakeMainScreen> overlay;
    Engine::Ref<TemplateDemoDirector> director;
    Engine::Ref<Engine::UI::Text> levelText;
    Engine::Ref<Engine::UI::Button> settingsButton;
    Engine::Ref<SwitchButton> soundSwitch;
    Engine::Ref<Engine::UI::Button> backButton;
    Engine::Ref<Engine::UI::Button> loadLevelButton;
    Engine::Ref<Engine::UI::Button> claimButton;
};

// Builds the scene's roots in the active scene; `assets` outlives them.
TemplateDemoScene BuildTemplateDemoScene(TemplateDemoAssets& assets);
// Registers the scene under SceneName for a window to load.
void RegisterTemplateDemoScene(Engine::Runtime& runtime, TemplateDemoAssets& assets);

}  // namespace Shadehold::Content::TemplateDemo
