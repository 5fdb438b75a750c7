/*
 * Recolours the images of one survivor's square and switches its cross on and off, skipping an
 * image that was not assigned or has been destroyed.
 */
#include "game/interface/gameplay/survivor_status_frame.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"

namespace Shadehold::UserInterface::Gameplay {

SurvivorStatusFrame::SurvivorStatusFrame(SurvivorStatusFrameDef def)
    : _background(def.background),
      _icon(def.icon),
      _cross(def.cross),
      _aliveColor(def.aliveColor),
      _deadColor(def.deadColor),
      _deadColorIcon(def.deadColorIcon) {}

void SurvivorStatusFrame::SetAliveColor(Engine::Color color) {
    Engine::Hsv hsv = Engine::RgbToHsv(color);
    // Replaces only the HSV value: (0.5, 0.25, 0) has value 0.5 and becomes (1, 0.5, 0), while a
    // mid grey, having no saturation, becomes white.
    _aliveColor = Engine::HsvToRgb({hsv.h, hsv.s, 1});
    // Paints whatever the current status and leaves icon and cross alone, so the status is set
    // after the colour.
    if (Engine::UI::Image* background = _background.Get()) background->SetColor(_aliveColor);
}

void SurvivorStatusFrame::SetStatusAlive() {
    ShowCross(false);
    if (Engine::UI::Image* background = _background.Get()) background->SetColor(_aliveColor);
    if (Engine::UI::Image* icon = _icon.Get()) icon->SetColor(Engine::Color::White());
}

void SurvivorStatusFrame::SetStatusDead() {
    ShowCross(true);
    if (Engine::UI::Image* background = _background.Get()) background->SetColor(_deadColor);
    if (Engine::UI::Image* icon = _icon.Get()) icon->SetColor(_deadColorIcon);
}

void SurvivorStatusFrame::ShowCross(bool show) {
    if (Engine::UI::Image* cross = _cross.Get()) cross->GetGameObject().SetActive(show);
}

}  // namespace Shadehold::UserInterface::Gameplay
