/*
 * Funnels each change of a toggle's state through Set, which updates the check mark, then the
 * group, then the listeners. The group answers by calling SetIsOn(false) on its other members,
 * which enters Set again but goes no deeper, as turning off does not notify a group. Listeners of
 * the toggles turned off therefore hear of it before those of the toggle turned on.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

#include "engine/ui/graphic.h"
#include "engine/ui/toggle_group.h"

namespace Engine::UI {

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    if (on == _isOn) return;
    _isOn = on;
    ShowCheckMark();
    if (on) {
        // The notify flag is not passed on: after SetIsOnWithoutNotify(true) the other members
        // still raise their events.
        if (ToggleGroup* group = _group.Get()) group->NotifyOn(*this);
    }
    if (notify) OnValueChanged(_isOn);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = _group.Get()) old->Remove(*this);
    _group = group;
    if (group) {
        group->Add(*this);
        if (_isOn) group->NotifyOn(*this);
    }
}

void Toggle::SetCheckMark(Graphic* graphic) {
    _checkMark = graphic;
    ShowCheckMark();
}

void Toggle::ShowCheckMark() {
    if (Graphic* mark = _checkMark.Get()) mark->SetEnabled(_isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    ToggleGroup* group = _group.Get();
    // Guards clicks only; SetIsOn(false) from code can still leave the group with none on.
    if (_isOn && group && !group->AllowSwitchOff()) return;
    SetIsOn(!_isOn);
}

void Toggle::OnEnable() {
    ShowCheckMark();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* group = _group.Get()) group->Remove(*this);
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> toggles;
    for (const Ref<Toggle>& t : _toggles) {
        if (t) toggles.push_back(t.Get());
    }
    return toggles;
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : Toggles()) {
        if (t->IsOn()) return t;
    }
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff() {
    for (Toggle* t : Toggles()) t->SetIsOn(false);
}

void ToggleGroup::Add(Toggle& toggle) {
    Remove(toggle);
    _toggles.emplace_back(&toggle);
}

void ToggleGroup::Remove(Toggle& toggle) {
    // Expired references are dropped in the same pass.
    std::erase_if(_toggles, [&](const Ref<Toggle>& t) { return !t || t.Get() == &toggle; });
}

void ToggleGroup::NotifyOn(Toggle& toggle) {
    // Walks the copy made by Toggles, because SetIsOn runs listeners that may change _toggles.
    for (Toggle* t : Toggles()) {
        if (t != &toggle) t->SetIsOn(false);
    }
}

}  // namespace Engine::UI
