/*
 * Turns pointer events and setter calls into a press flag and a tint. Each of those changes ends
 * in UpdateTint, which picks one colour of the transition; OnUpdate picks it again every frame,
 * because group state is looked up when needed and never pushed here.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace Engine::UI {

void Selectable::SetInteractable(bool interactable) {
    _interactable = interactable;
    if (!interactable) _pressed = false;
    UpdateTint();
}

bool Selectable::IsInteractable() const {
    return _interactable && IsActiveAndEnabled() &&
           CombinedGroupState(GetGameObject()).interactable;
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    _targetGraphic = graphic;
    UpdateTint();
}

void Selectable::SetTransition(std::optional<ColorTransition> transition) {
    _transition = transition;
    UpdateTint();
}

void Selectable::UpdateTint() {
    Graphic* graphic = _targetGraphic.Get();
    if (!graphic || !_transition) return;
    const ColorTransition& t = *_transition;
    // Disabled is tested first, so a widget whose group is switched off during a press shows the
    // disabled colour while _pressed stays set.
    graphic->SetTint(!IsInteractable() ? t.disabled : _pressed ? t.pressed : t.normal);
}

void Selectable::OnCreate() {
    if (!_targetGraphic) _targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnUpdate() {
    // Groups above may have changed interactability since the last frame.
    if (_transition) UpdateTint();
}

void Selectable::OnPointerDown(PointerEventData& data) {
    if (!IsInteractable() || _pressed) return;
    _pressed = true;
    _pressPointer = data.pointerId;
    UpdateTint();
}

void Selectable::OnPointerUp(PointerEventData& data) {
    // Only the pointer that began the press ends it: while pointer 1 holds, a release of pointer 2
    // is ignored.
    if (!_pressed || data.pointerId != _pressPointer) return;
    _pressed = false;
    UpdateTint();
}

void Selectable::OnDisable() {
    _pressed = false;
    UpdateTint();
}

}  // namespace Engine::UI
