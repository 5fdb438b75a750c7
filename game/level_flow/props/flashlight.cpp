/*
 * Lights the lamp and its beam together and lets one delayed call decide when they go out. Play
 * stores the callback and schedules Stop; Stop can also be called early and ends in the same
 * state. The pending call doubles as the shining state, so it is killed whenever the light goes
 * off.
 */
#include "game/level_flow/props/flashlight.h"

#include "engine/core/game_object.h"
#include "engine/render/light.h"

namespace Shadehold::Props {

Flashlight::Flashlight(FlashlightDef def)
    : _duration(def.duration), _light(def.light), _lightRay(def.lightRay) {}

void Flashlight::OnCreate() {
    SetShining(false);
}

void Flashlight::SetShining(bool shining) {
    if (Engine::Light* light = _light.Get()) light->SetEnabled(shining);
    if (Engine::GameObject* ray = _lightRay.Get()) ray->SetActive(shining);
}

// Playing again while lit restarts the full duration and replaces the earlier callback, which is
// then not called.
void Flashlight::Play(std::function<void()> onStopped) {
    _onStopped = std::move(onStopped);
    SetShining(true);
    _stopCall.Kill();
    Engine::Ref<Flashlight> self(this);
    _stopCall = Engine::Tweening::DelayedCall(
        _duration,
        [self] {
            // The component may be gone when the delay ends, so it is looked up again through the
            // reference.
            if (Flashlight* flashlight = self.Get()) flashlight->Stop();
        },
        true);
    _stopCall.SetTarget(Engine::Tweening::TweenTarget(*this));
}

void Flashlight::Stop() {
    _stopCall.Kill();
    SetShining(false);
    // Taken out first: the callback may play the flashlight again.
    std::function<void()> onStopped = std::move(_onStopped);
    _onStopped = nullptr;
    if (onStopped) onStopped();
}

}  // namespace Shadehold::Props
