#pragma once
// Base of everything a canvas draws (images, raw images, text labels). A graphic needs a
// RectTransform on its object; it fills that rectangle.
//
// Derived graphics that override OnCreate or OnDestroy call the base (it links the graphic
// to its rectangle for the canvas walk). What a renderer reads: the rectangle (see ui_tree.h for
// screen corners and the inherited group alpha), GetColor() multiplied by Tint(), and the derived
// class's content.

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace Engine::UI {

class RectTransform;

class Graphic : public Component {
public:
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha) { _color.a = alpha; }

    // A raycast target takes pointer events (and hides what lies under it).
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    // Multiplies the colour when drawn; set by a selectable's colour transition.
    Color Tint() const { return _tint; }
    void SetTint(Color tint) { _tint = tint; }
    // GetColor() × Tint(), channel by channel.
    Color DrawColor() const;

    // Null only when the object has a plain Transform (an authoring error, logged).
    RectTransform* Rect() const;

    void OnCreate() override;
    void OnDestroy() override;

protected:
    Graphic() = default;

private:
    Color _color = Color::White();
    Color _tint = Color::White();
    bool _raycastTarget = true;
};

}  // namespace Engine::UI
