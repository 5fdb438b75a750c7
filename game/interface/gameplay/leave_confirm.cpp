/*
 * Asks before a level is left and freezes game time meanwhile. Show saves the time scale and sets
 * it to 0; Leave, Stay and OnDisable all go through Close, the one place that restores it.
 */
#include "game/interface/gameplay/leave_confirm.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"

namespace Shadehold::UserInterface::Gameplay {

LeaveConfirm::LeaveConfirm(LeaveConfirmDef def)
    : _body(def.body), _leaveButton(def.leaveButton), _stayButton(def.stayButton) {}

void LeaveConfirm::OnEnable() {
    Listen(true);
}

void LeaveConfirm::OnDisable() {
    Listen(false);
    Close();
}

void LeaveConfirm::Listen(bool listen) {
    if (Engine::UI::Button* leave = _leaveButton.Get())
        leave->OnClick.SetListening(listen, this, &LeaveConfirm::Leave);
    if (Engine::UI::Button* stay = _stayButton.Get())
        stay->OnClick.SetListening(listen, this, &LeaveConfirm::Stay);
}

bool LeaveConfirm::IsShown() const {
    const Engine::GameObject* body = _body.Get();
    return body && body->ActiveInHierarchy();
}

void LeaveConfirm::Show() {
    Engine::GameObject* body = _body.Get();
    // A second Show while the panel is open must stop here: it would save the scale 0, and Close
    // would then leave the game frozen.
    if (!body || !GetGameObject().ActiveInHierarchy() || body->ActiveSelf()) return;
    body->SetActive(true);
    _resumeTimeScale = Engine::Time::TimeScale();
    _stoppedTime = true;
    Engine::Time::SetTimeScale(0);
}

void LeaveConfirm::Leave() {
    if (!IsShown()) return;
    Close();
    OnLeave.Invoke();
}

void LeaveConfirm::Stay() {
    Close();
}

void LeaveConfirm::Close() {
    if (Engine::GameObject* body = _body.Get()) body->SetActive(false);
    // Close also runs with no panel open, as on disable; without the flag it would overwrite the
    // current scale with an old one.
    if (!_stoppedTime) return;
    _stoppedTime = false;
    Engine::Time::SetTimeScale(_resumeTimeScale);
}

}  // namespace Shadehold::UserInterface::Gameplay
