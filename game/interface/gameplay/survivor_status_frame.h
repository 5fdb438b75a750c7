#pragma once
// One survivor's square on the status panel: a background in the survivor's colour with its
// icon, greyed out and crossed once the survivor is dead.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/color.h"

namespace Engine::UI {
class Image;
}

namespace Shadehold::UserInterface::Gameplay {

struct SurvivorStatusFrameDef {
    Engine::UI::Image* background = nullptr;
    Engine::UI::Image* icon = nullptr;
    Engine::UI::Image* cross = nullptr;  // its object is shown over a dead survivor
    Engine::Color aliveColor{1, 0.92156863f, 0.015686275f, 1};
    Engine::Color deadColor{0.3f, 0.3f, 0.3f, 1};
    Engine::Color deadColorIcon{0.55f, 0.55f, 0.55f, 1};
};

class SurvivorStatusFrame : public Engine::Component {
public:
    explicit SurvivorStatusFrame(SurvivorStatusFrameDef def = {});

    // Keeps the colour's hue and saturation at full value (alpha 1), so every survivor colour
    // shows at full brightness, and paints the background with it.
    void SetAliveColor(Engine::Color color);
    // Cross hidden, background in the alive colour, icon white.
    void SetStatusAlive();
    // Cross shown, background and icon in the dead colours.
    void SetStatusDead();

    Engine::Color AliveColor() const { return _aliveColor; }
    Engine::UI::Image* Background() const { return _background.Get(); }
    Engine::UI::Image* Icon() const { return _icon.Get(); }
    Engine::UI::Image* Cross() const { return _cross.Get(); }

private:
    void ShowCross(bool show);

    Engine::Ref<Engine::UI::Image> _background;
    Engine::Ref<Engine::UI::Image> _icon;
    Engine::Ref<Engine::UI::Image> _cross;
    Engine::Color _aliveColor;
    Engine::Color _deadColor;
    Engine::Color _deadColorIcon;
};

}  // namespace Shadehold::UserInterface::Gameplay
