/*
 * Builds each widget tween from a getter and a setter over one live property, handed to To with a
 * target, an end value and a duration. The lambdas hold a plain pointer that keeps nothing alive,
 * so they must not run once the widget is gone.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace Engine::Tweening {

Tween Fade(UI::Graphic& graphic, float endAlpha, float duration) {
    UI::Graphic* g = &graphic;
    return To(TweenTarget(graphic), std::function<float()>([g] { return g->Alpha(); }),
              std::function<void(float)>([g](float a) { g->SetAlpha(a); }), endAlpha, duration);
}

Tween ColorTo(UI::Graphic& graphic, Color end, float duration) {
    UI::Graphic* g = &graphic;
    // The colour includes alpha, so a Fade running on the same graphic writes the same channel and
    // the later write wins.
    return To(TweenTarget(graphic), std::function<Color()>([g] { return g->GetColor(); }),
              std::function<void(Color)>([g](Color c) { g->SetColor(c); }), end, duration);
}

Tween Fade(UI::CanvasGroup& group, float endAlpha, float duration) {
    UI::CanvasGroup* g = &group;
    // Changes the group's factor, which the canvas walk multiplies into everything below it, and
    // leaves the graphics' own colours alone.
    return To(TweenTarget(group), std::function<float()>([g] { return g->Alpha(); }),
              std::function<void(float)>([g](float a) { g->SetAlpha(a); }), endAlpha, duration);
}

Tween AnchorPos(UI::RectTransform& rect, Vector2 end, float duration) {
    UI::RectTransform* r = &rect;
    return To(TweenTarget(static_cast<Transform&>(rect)),
              std::function<Vector2()>([r] { return r->AnchoredPosition(); }),
              std::function<void(Vector2)>([r](Vector2 p) { r->SetAnchoredPosition(p); }), end,
              duration);
}

Tween AnchorPosX(UI::RectTransform& rect, float end, float duration) {
    UI::RectTransform* r = &rect;
    // Touches x alone, so it can run beside AnchorPosY on one rectangle.
    return To(TweenTarget(static_cast<Transform&>(rect)),
              std::function<float()>([r] { return r->AnchoredPosition().x; }),
              std::function<void(float)>([r](float x) { r->SetAnchoredX(x); }), end, duration);
}

Tween AnchorPosY(UI::RectTransform& rect, float end, float duration) {
    UI::RectTransform* r = &rect;
    return To(TweenTarget(static_cast<Transform&>(rect)),
              std::function<float()>([r] { return r->AnchoredPosition().y; }),
              std::function<void(float)>([r](float y) { r->SetAnchoredY(y); }), end, duration);
}

Tween SizeDelta(UI::RectTransform& rect, Vector2 end, float duration) {
    UI::RectTransform* r = &rect;
    // The end value is a delta, not always the final size: with anchors 0 and 1 in a parent 300
    // wide, -40 ends at 260.
    return To(TweenTarget(static_cast<Transform&>(rect)),
              std::function<Vector2()>([r] { return r->SizeDelta(); }),
              std::function<void(Vector2)>([r](Vector2 s) { r->SetSizeDelta(s); }), end, duration);
}

}  // namespace Engine::Tweening
