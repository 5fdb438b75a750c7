#pragma once
// Base of the widgets a player operates (buttons, toggles, input fields). A selectable is
// interactable when its own flag is set, it is enabled, and every canvas group above it
// allows interaction. With a colour transition it tints its target graphic: normal,
// pressed (a pointer is down on it) or disabled.

#include <optional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/ui/pointer_handlers.h"

namespace Engine::UI {

class Graphic;

struct ColorTransition {
    Color normal = Color::White();
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool Interactable() const { return _interactable; }
    virtual void SetInteractable(bool interactable);
    // Own flag, enabled, and allowed by the canvas groups above.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressed; }

    Graphic* TargetGraphic() const { return _targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    // Without one the target graphic keeps its tint.
    void SetTransition(std::optional<ColorTransition> transition);
    const std::optional<ColorTransition>& Transition() const { return _transition; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;

protected:
    Selectable() = default;
    void UpdateTint();

private:
    Ref<Graphic> _targetGraphic;
    std::optional<ColorTransition> _transition;
    bool _interactable = true;
    bool _pressed = false;
    int _pressPointer = 0;
};

}  // namespace Engine::UI
