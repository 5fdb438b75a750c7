/*
 * Fetches the eyes' material at creation and later tweens its alpha to 1. The tween is tied to
 * this component, so destruction can kill it.
 */
#include "game/level_flow/props/pumpkin.h"

#include "engine/render/renderer.h"
#include "engine/tween/tween.h"

namespace Shadehold::Props {

Pumpkin::Pumpkin(PumpkinDef def) : _renderer(def.renderer), _materialIndex(def.materialIndex) {}

void Pumpkin::OnCreate() {
    if (Engine::Renderer* renderer = _renderer.Get())
        _material = renderer->MaterialAt(_materialIndex);
}

void Pumpkin::OnDestroy() {
    Engine::Tweening::Kill(Engine::Tweening::TweenTarget(*this));
}

void Pumpkin::FireEyes() {
    // Both lambdas capture this shared pointer, which keeps the material alive for as long as the
    // tween holds them.
    std::shared_ptr<Engine::Material> material = _material;
    if (!material) return;
    Engine::Tweening::To(
        Engine::Tweening::TweenTarget(*this), [material] { return material->color.a; },
        [material](float alpha) { material->color.a = alpha; }, 1, FireDuration);
}

}  // namespace Shadehold::Props
