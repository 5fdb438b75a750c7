/*
 * Links a graphic to its object's RectTransform while it exists, and multiplies colour by tint for
 * drawing.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"

namespace Engine::UI {

Color Graphic::DrawColor() const {
    return {_color.r * _tint.r, _color.g * _tint.g, _color.b * _tint.b, _color.a * _tint.a};
}

RectTransform* Graphic::Rect() const {
    return RectTransform::Of(*this);
}

void Graphic::OnCreate() {
    if (RectTransform* rect = Rect()) {
        rect->Link(this);
    } else {
        Log::Error("graphic on '{}' needs a RectTransform; it is not drawn", Name());
    }
}

void Graphic::OnDestroy() {
    // A plain Transform was already reported in OnCreate, so it is passed over silently here.
    if (RectTransform* rect = RectTransform::Of(*this)) rect->Unlink(this);
}

}  // namespace Engine::UI
