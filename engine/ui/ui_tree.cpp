#include "engine/ui/ui_tree.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"

namespace Engine::UI {
namespace {

Matrix4 LocalMatrix(const Transform& t) {
    Vector3 p = t.LocalPosition();
    Vector3 s = t.LocalScale();
    Quaternion q = t.LocalRotation();
    Matrix4 m(1);
    if (q != Math::Identity()) m = glm::mat4_cast(q);
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vector4(p, 1);
    return m;
}

Rect Intersect(const Rect& a, const Rect& b) {
    Vector2 lo = glm::max(a.min, b.min);
    Vector2 hi = glm::max(lo, glm::min(a.Max(), b.Max()));
    return Rect{.min = lo, .size = hi - lo};
}

Rect Bounds(const std::array<Vector2, 4>& c) {
    Vector2 lo = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
    Vector2 hi = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
    return Rect{.min = lo, .size = hi - lo};
}

template <class Visit>
void Walk(RectTransform& rect, const Matrix4& parentWorld, const Vector2* parentSize,
          const WidgetView& parent, Visit& visit) {
    const GameObject& object = rect.GetGameObject();
    if (!object.ActiveInHierarchy()) return;

    Vector2 size = rect.SizeDelta();
    if (parentSize) size += *parentSize * (rect.AnchorMax() - rect.AnchorMin());
    Matrix4 world = parentWorld * LocalMatrix(rect);
    Vector2 lo = -rect.Pivot() * size;
    Vector2 hi = lo + size;
    auto at = [&](float x, float y) {
        Vector4 w = world[3] + world[0] * x + world[1] * y;
        return Vector2(w.x, w.y);
    };

    WidgetView view = parent;
    view.rect = &rect;
    view.corners = {at(lo.x, lo.y), at(lo.x, hi.y), at(hi.x, hi.y), at(hi.x, lo.y)};
    if (const CanvasGroup* group = rect.LinkedGroup(); group && group->IsActiveAndEnabled()) {
        if (group->IgnoreParentGroups()) {
            view.alpha = 1;
            view.interactable = view.blocksRaycasts = true;
        }
        view.alpha *= group->Alpha();
        view.interactable = view.interactable && group->Interactable();
        view.blocksRaycasts = view.blocksRaycasts && group->BlocksRaycasts();
    }
    Graphic* graphic = rect.LinkedGraphic();
    view.graphic = graphic && graphic->IsActiveAndEnabled() ? graphic : nullptr;
    visit(view);

    WidgetView inherited = view;
    inherited.depth = view.depth + 1;
    if (const RectMask* mask = rect.LinkedMask(); mask && mask->IsActiveAndEnabled()) {
        Rect bounds = Bounds(view.corners);
        inherited.clip = view.clipped ? Intersect(view.clip, bounds) : bounds;
        inherited.clipped = true;
    }
    for (int i = 0; i < rect.ChildCount(); ++i) {
        if (auto* child = dynamic_cast<RectTransform*>(&rect.GetChild(i))) {
            Walk(*child, world, &size, inherited, visit);
        }
    }
}

template <class Visit>
void WalkCanvas(const Canvas& canvas, Visit& visit) {
    RectTransform* root = canvas.Rect();
    if (!root || !canvas.IsActiveAndEnabled()) return;
    Matrix4 parentWorld = root->Parent() ? root->Parent()->LocalToWorldMatrix() : Matrix4(1);
    RectTransform* parentRect = root->ParentRect();
    Vector2 parentSize = parentRect ? parentRect->GetRect().size : Vector2(0);
    WidgetView start;
    start.depth = 0;
    Walk(*root, parentWorld, parentRect ? &parentSize : nullptr, start, visit);
}

}  // namespace

bool ContainsPoint(const std::array<Vector2, 4>& corners, Vector2 point) {
    Vector2 origin = corners[0];
    Vector2 ex = corners[3] - origin;
    Vector2 ey = corners[1] - origin;
    Vector2 d = point - origin;
    float det = ex.x * ey.y - ex.y * ey.x;
    if (std::abs(det) < 1e-12f) return false;
    float u = (d.x * ey.y - d.y * ey.x) / det;
    float v = (ex.x * d.y - ex.y * d.x) / det;
    return u >= 0 && u <= 1 && v >= 0 && v <= 1;
}

void VisitWidgets(const Canvas& canvas, const WidgetVisitor& visit) {
    auto call = [&](const WidgetView& view) { visit(view); };
    WalkCanvas(canvas, call);
}

Graphic* RaycastCanvas(const Canvas& canvas, Vector2 screenPoint) {
    Graphic* hit = nullptr;
    auto test = [&](const WidgetView& view) {
        if (!view.graphic || !view.graphic->RaycastTarget() || !view.blocksRaycasts) return;
        if (view.clipped && !view.clip.Contains(screenPoint)) return;
        if (ContainsPoint(view.corners, screenPoint)) hit = view.graphic;
    };
    WalkCanvas(canvas, test);
    return hit;
}

}  // namespace Engine::UI
