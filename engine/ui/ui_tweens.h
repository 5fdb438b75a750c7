#pragma once
// Tweens of widgets, made with the generic Tweening::To. Fades take the faded component as
// their target, moves of the anchored position take the rectangle (a transform target), so
// Tweening::Kill(rect) also stops them. Like every tween they start with the default ease.

#include "engine/math/color.h"
#include "engine/math/math.h"
#include "engine/tween/tween.h"

namespace Engine::UI {
class Graphic;
class CanvasGroup;
class RectTransform;
}  // namespace Engine::UI

namespace Engine::Tweening {

// Alpha of an image, a raw image or a text label (its colour's alpha) to `endAlpha`.
Tween Fade(UI::Graphic& graphic, float endAlpha, float duration);
// Whole colour of a graphic.
Tween ColorTo(UI::Graphic& graphic, Color end, float duration);
// Alpha of a canvas group.
Tween Fade(UI::CanvasGroup& group, float endAlpha, float duration);

// Anchored position (both axes, or one axis with the other left as it is at each step).
Tween AnchorPos(UI::RectTransform& rect, Vector2 end, float duration);
Tween AnchorPosX(UI::RectTransform& rect, float end, float duration);
Tween AnchorPosY(UI::RectTransform& rect, float end, float duration);
// Size delta of a rectangle.
Tween SizeDelta(UI::RectTransform& rect, Vector2 end, float duration);

}  // namespace Engine::Tweening
