/*
 * Turns the transforms under a canvas into screen-space views, for visiting or for hit testing.
 * Start seeds the inherited state from above the canvas rectangle; Walk and HitBackwards then
 * recurse in opposite orders, calling Place on each node to fill its view and what its children
 * inherit. Sharing Place keeps hit testing on the same corners, clips and group state that
 * visitors see. Nothing is kept here between calls.
 */
#include "engine/ui/ui_tree.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"

namespace Engine::UI {
namespace {

// The parent's world matrix times this transform's local one; the common unrotated case
// needs no matrix product.
Matrix4 WorldMatrix(const Matrix4& parent, const Transform& t) {
    Vector3 p = t.LocalPosition();
    Vector3 s = t.LocalScale();
    Quaternion q = t.LocalRotation();
    Matrix4 m;
    if (q == Math::Identity()) {
        // Without rotation the local axes run along the parent's, so scaling the parent's columns
        // is enough.
        m[0] = parent[0] * s.x;
        m[1] = parent[1] * s.y;
        m[2] = parent[2] * s.z;
    } else {
        Matrix4 r = parent * glm::mat4_cast(q);
        m[0] = r[0] * s.x;
        m[1] = r[1] * s.y;
        m[2] = r[2] * s.z;
    }
    // The position goes through the parent's axes, untouched by this node's own rotation or scale.
    // Under an unrotated parent at x = 100 with scale 2, a local x of 10 lands at 120.
    m[3] = parent[0] * p.x + parent[1] * p.y + parent[2] * p.z + parent[3];
    return m;
}

Rect Intersect(const Rect& a, const Rect& b) {
    Vector2 lo = glm::max(a.min, b.min);
    // Raising hi to at least lo gives rectangles that do not meet a size of zero, not a negative
    // one: spans 0 to 10 and 20 to 30 give lo 20 and hi 20.
    Vector2 hi = glm::max(lo, glm::min(a.Max(), b.Max()));
    return Rect{.min = lo, .size = hi - lo};
}

Rect Bounds(const std::array<Vector2, 4>& c) {
    // Takes the corners in any order; a rotated mask therefore clips to the upright box around it,
    // not to its slanted edges.
    Vector2 lo = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
    Vector2 hi = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
    return Rect{.min = lo, .size = hi - lo};
}

// RectTransform is final, so an exact type check finds it.
RectTransform* AsRect(Transform& t) {
    return typeid(t) == typeid(RectTransform) ? static_cast<RectTransform*>(&t) : nullptr;
}

// What a node hands down to its children.
struct Inherited {
    Matrix4 world{1};
    Vector2 size{0};
    bool hasSize = false;  // false under a plain transform (no parent rectangle)
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clip;
    int depth = 0;
};

// Fills the view of an active rectangle and what its children inherit.
void Place(RectTransform& rect, const Inherited& parent, WidgetView& view, Inherited& down) {
    Vector2 size = rect.SizeDelta();
    // The anchors add a share of the parent's size. Anchors 0 and 1 in a parent 200 wide with a
    // delta of -20 give 180; equal anchors leave the delta as the size.
    if (parent.hasSize) size += parent.size * (rect.AnchorMax() - rect.AnchorMin());
    down.world = WorldMatrix(parent.world, rect);
    const Matrix4& world = down.world;
    // Local coordinates start at the pivot: pivot 0.5 and width 100 run from -50 to 50.
    Vector2 lo = -rect.Pivot() * size;
    Vector2 hi = lo + size;
    Vector2 origin(world[3] + world[0] * lo.x + world[1] * lo.y);
    Vector2 ex(world[0] * (hi.x - lo.x));
    Vector2 ey(world[1] * (hi.y - lo.y));

    view.rect = &rect;
    // ContainsPoint relies on this order: it takes its two edges from corners 1 and 3.
    view.corners = {origin, origin + ey, origin + ex + ey, origin + ex};
    view.alpha = parent.alpha;
    view.interactable = parent.interactable;
    view.blocksRaycasts = parent.blocksRaycasts;
    view.clipped = parent.clipped;
    view.clip = parent.clip;
    view.depth = parent.depth;
    if (const CanvasGroup* group = rect.LinkedGroup(); group && group->IsActiveAndEnabled()) {
        // The reset comes before the group's own values are applied: with 0.5 inherited and 0.8
        // here, alpha is 0.8 instead of 0.4. The clip is not reset.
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

    down.size = size;
    down.hasSize = true;
    down.alpha = view.alpha;
    down.interactable = view.interactable;
    down.blocksRaycasts = view.blocksRaycasts;
    down.clipped = view.clipped;
    down.clip = view.clip;
    down.depth = view.depth + 1;
    // Only what goes down is narrowed, so a mask does not clip its own rectangle.
    if (const RectMask* mask = rect.LinkedMask(); mask && mask->IsActiveAndEnabled()) {
        Rect bounds = Bounds(view.corners);
        down.clip = view.clipped ? Intersect(view.clip, bounds) : bounds;
        down.clipped = true;
    }
}

template <class Visit>
void Walk(RectTransform& rect, const Inherited& parent, Visit& visit) {
    if (!rect.GetGameObject().ActiveInHierarchy()) return;
    WidgetView view;
    Inherited down;
    Place(rect, parent, view, down);
    visit(view);
    // The count is read once, after the visit, so a visitor must not remove children during the
    // walk.
    for (int i = 0, n = rect.ChildCount(); i < n; ++i) {
        if (RectTransform* child = AsRect(rect.GetChild(i))) Walk(*child, down, visit);
    }
}

bool Hits(const WidgetView& view, Vector2 point) {
    if (!view.graphic || !view.graphic->RaycastTarget() || !view.blocksRaycasts) return false;
    if (view.clipped && !view.clip.Contains(point)) return false;
    return ContainsPoint(view.corners, point);
}

// Draw order backwards (children last to first, then the node), so the first hit is the
// topmost one.
Graphic* HitBackwards(RectTransform& rect, const Inherited& parent, Vector2 point) {
    if (!rect.GetGameObject().ActiveInHierarchy()) return nullptr;
    WidgetView view;
    Inherited down;
    Place(rect, parent, view, down);
    // Children are tried even when the point is outside this rectangle, since only a mask confines
    // them.
    for (int i = rect.ChildCount() - 1; i >= 0; --i) {
        if (RectTransform* child = AsRect(rect.GetChild(i))) {
            if (Graphic* hit = HitBackwards(*child, down, point)) return hit;
        }
    }
    return Hits(view, point) ? view.graphic : nullptr;
}

// What the canvas rectangle inherits from above it.
bool Start(const Canvas& canvas, RectTransform*& root, Inherited& start) {
    root = canvas.Rect();
    if (!root || !canvas.IsActiveAndEnabled()) return false;
    // Only the matrix and the size come from above the canvas rectangle; the other fields keep
    // their defaults.
    if (Transform* parent = root->Parent()) start.world = parent->LocalToWorldMatrix();
    if (RectTransform* parentRect = root->ParentRect()) {
        start.size = parentRect->GetRect().size;
        start.hasSize = true;
    }
    return true;
}

}  // namespace

bool ContainsPoint(const std::array<Vector2, 4>& corners, Vector2 point) {
    Vector2 origin = corners[0];
    Vector2 ex = corners[3] - origin;
    Vector2 ey = corners[1] - origin;
    Vector2 d = point - origin;
    float det = ex.x * ey.y - ex.y * ey.x;
    // A zero size or scale flattens the shape and would make the divisions below divide by about
    // zero.
    if (std::abs(det) < 1e-12f) return false;
    // Solves d = u * ex + v * ey. For a 100 by 50 rectangle at the origin and the point (25, 40),
    // det is 5000, u is 0.25 and v is 0.8, so it is inside. Mirroring flips the sign of det and of
    // both numerators, which cancels out.
    float u = (d.x * ey.y - d.y * ey.x) / det;
    float v = (ex.x * d.y - ex.y * d.x) / det;
    return u >= 0 && u <= 1 && v >= 0 && v <= 1;
}

void VisitWidgets(const Canvas& canvas, const WidgetVisitor& visit) {
    RectTransform* root = nullptr;
    Inherited start;
    if (!Start(canvas, root, start)) return;
    auto call = [&](const WidgetView& view) { visit(view); };
    Walk(*root, start, call);
}

Graphic* RaycastCanvas(const Canvas& canvas, Vector2 screenPoint) {
    RectTransform* root = nullptr;
    Inherited start;
    if (!Start(canvas, root, start)) return nullptr;
    return HitBackwards(*root, start, screenPoint);
}

}  // namespace Engine::UI
