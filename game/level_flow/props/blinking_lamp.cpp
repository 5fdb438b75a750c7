/*
 * Compares the time since the last switch with a randomly drawn wait on each update, and Blink
 * flips the state, applies it and draws the next wait.
 */
#include "game/level_flow/props/blinking_lamp.h"

#include "engine/core/time.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"

namespace Shadehold::Effects {

BlinkingLamp::BlinkingLamp(BlinkingLampDef def)
    : _lampRenderer(def.lampRenderer),
      _blinkInterval(def.blinkInterval),
      _onMaterial(std::move(def.onMaterial)),
      _offMaterial(std::move(def.offMaterial)),
      _light(def.light) {}

void BlinkingLamp::OnUpdate() {
    if (_timeToNextBlink < Engine::Time::GameTime() - _blinkTime) Blink();
}

void BlinkingLamp::Blink() {
    _lightOn = !_lightOn;
    if (Engine::Light* light = _light.Get()) light->SetEnabled(_lightOn);
    if (Engine::Renderer* renderer = _lampRenderer.Get())
        renderer->SetSharedMaterial(_lightOn ? _onMaterial : _offMaterial);
    // The wait counts from this frame: 0.4 drawn at 2.0 s means the first frame after 2.4 s, and a
    // late frame causes one switch, not several.
    _timeToNextBlink = _blinkInterval.RandomValue();
    _blinkTime = Engine::Time::GameTime();
}

}  // namespace Shadehold::Effects
