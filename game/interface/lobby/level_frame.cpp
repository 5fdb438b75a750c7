/*
 * Pushes one level's state into the widgets of its card and keeps no copy of the values itself.
 * Every setter looks its widget up at call time, so an unset or destroyed widget does not break
 * the chain and the remaining setters still run.
 */
#include "game/interface/lobby/level_frame.h"

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace Shadehold::UserInterface::Lobby {

LevelFrame::LevelFrame(LevelFrameDef def)
    : _iconImage(def.iconImage),
      _textNumber(def.textNumber),
      _seekToggle(def.seekToggle),
      _hideToggle(def.hideToggle),
      _completedImage(def.completedImage) {}

LevelFrame& LevelFrame::SetLevelIcon(std::string sprite) {
    if (Engine::UI::Image* icon = _iconImage.Get()) icon->SetSprite(std::move(sprite));
    return *this;
}

LevelFrame& LevelFrame::SetLevelNumber(int number) {
    // The number is printed as given; the carousel passes the list index plus one, so index 0
    // reads "Level 1".
    if (Engine::UI::Text* text = _textNumber.Get()) text->SetText(fmt::format("Level {}", number));
    return *this;
}

LevelFrame& LevelFrame::SetIsCompleted(bool completed) {
    if (Engine::GameObject* image = _completedImage.Get()) image->SetActive(completed);
    return *this;
}

LevelFrame& LevelFrame::SetSeekPassed(bool passed) {
    if (Engine::UI::Toggle* toggle = _seekToggle.Get()) toggle->SetIsOn(passed);
    return *this;
}

LevelFrame& LevelFrame::SetHidePassed(bool passed) {
    if (Engine::UI::Toggle* toggle = _hideToggle.Get()) toggle->SetIsOn(passed);
    return *this;
}

}  // namespace Shadehold::UserInterface::Lobby
