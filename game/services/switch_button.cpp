/*
 * Pairs a toggle with a component that remembers its state. A press goes through SetIsOn, which
 * updates the animator and raises OnChange; the saver listens to that event and stores 1 or 0. Its
 * delayed restore uses SetIsOn too, so the restored value reaches the animator and the other
 * listeners like a press would.
 */
#include "game/services/switch_button.h"

#include "engine/animation/animator.h"
#include "engine/sequence/sequence.h"
#include "engine/sequence/wait.h"
#include "engine/storage/preferences.h"

SwitchButton::SwitchButton(SwitchButtonDef def)
    : _animator(def.animator), _isOn(def.isOn), _isOnKey(std::move(def.isOnKey)) {}

void SwitchButton::SetIsOn(bool isOn) {
    _isOn = isOn;
    if (Engine::Animator* animator = _animator.Get()) animator->SetBool(_isOnKey, isOn);
    OnChange.Invoke(isOn);
}

void SwitchButton::OnPointerDown(Engine::UI::PointerEventData&) {
    SetIsOn(!_isOn);
}

SwitchSaver::SwitchSaver(SwitchSaverDef def)
    : _saveKey(std::move(def.saveKey)), _switchButton(def.switchButton) {}

void SwitchSaver::OnEnable() {
    if (SwitchButton* button = _switchButton.Get()) button->OnChange.Add(this, &SwitchSaver::Save);
    RestoreIsOn();
}

void SwitchSaver::OnDisable() {
    if (SwitchButton* button = _switchButton.Get())
        button->OnChange.Remove(this, &SwitchSaver::Save);
}

void SwitchSaver::Save(bool isOn) {
    Engine::Preferences::SetInt(_saveKey, isOn ? 1 : 0);
    Engine::Preferences::Save();
}

void SwitchSaver::RestoreIsOn() {
    Engine::StartSequence(*this, Restore());
}

Engine::Sequence SwitchSaver::Restore() {
    co_await Engine::DelayMilliseconds(RestoreDelayMilliseconds);
    // Fetched after the wait, because the button may have been destroyed in the meantime.
    SwitchButton* button = _switchButton.Get();
    if (!button) co_return;
    // Only a stored 1 means on; a 0 or another number restores the switch to off.
    button->SetIsOn(
        Engine::Preferences::HasKey(_saveKey) ? Engine::Preferences::GetInt(_saveKey) == 1 : true);
}
