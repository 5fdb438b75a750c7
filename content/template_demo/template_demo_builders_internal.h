#pragma once
// The parts of the demo scene, built by template_demo_scene.cpp.

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine
namespace MG::Roulet {
class MGRoulet;
}
namespace MG::Arrow {
class MGArrowGameController;
}

namespace Shadehold::Content::TemplateDemo {

struct TemplateDemoAssets;

// One level template: ground, ball with its joystick mover, finish line, follow camera, and
// the level canvas with the joystick and the progress bar.
void BuildDemoLevel(Engine::GameObject& root, TemplateDemoAssets& assets, int index);

struct DemoMinigames {
    MG::Roulet::MGRoulet* wheel = nullptr;
    MG::Arrow::MGArrowGameController* bar = nullptr;
};
// The wheel and the arrow bar, side by side on the end-of-level page, hidden (alpha 0).
DemoMinigames BuildDemoMinigames(Engine::Transform* parent, TemplateDemoAssets& assets);

}  // namespace Shadehold::Content::TemplateDemo
