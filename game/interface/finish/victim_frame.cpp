/*
 * Keeps no flag of its own: the toggle is both display and state, so until OnCreate finds one
 * SetKilled does nothing and IsKilled reads false.
 */
#include "game/interface/finish/victim_frame.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"

namespace Shadehold::UserInterface::Finish {

VictimFrame::VictimFrame(VictimFrameDef def) : _survivorIcon(def.survivorIcon) {}

void VictimFrame::OnCreate() {
    _toggle = GetGameObject().GetComponent<Engine::UI::Toggle>();
}

void VictimFrame::SetKilled(bool isKilled) {
    if (Engine::UI::Toggle* toggle = _toggle.Get()) toggle->SetIsOn(isKilled);
}

bool VictimFrame::IsKilled() const {
    const Engine::UI::Toggle* toggle = _toggle.Get();
    // A missing toggle counts as not killed.
    return toggle && toggle->IsOn();
}

}  // namespace Shadehold::UserInterface::Finish
