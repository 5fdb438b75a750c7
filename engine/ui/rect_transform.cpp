/*
 * Works out a rectangle's size and place from its anchors, pivot and size delta together with its
 * parent's rectangle. GetRect climbs the chain of parent rectangles on each call, with no cached
 * result to refresh. The anchored position is likewise derived, as the local position minus a
 * reference point in the parent. Changing a shape moves such reference points, so the shape
 * setters go through ChangeShape, which puts the anchored positions back.
 */
#include "engine/ui/rect_transform.h"

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"

namespace Engine::UI {
namespace {

// Stops at a child with a plain Transform: rectangles below it have no parent rectangle, so a
// change of shape above does not affect them.
void CollectAnchored(RectTransform& rect, std::vector<std::pair<RectTransform*, Vector2>>& out) {
    for (int i = 0; i < rect.ChildCount(); ++i) {
        auto* child = dynamic_cast<RectTransform*>(&rect.GetChild(i));
        if (!child) continue;
        out.emplace_back(child, child->AnchoredPosition());
        CollectAnchored(*child, out);
    }
}

}  // namespace

RectTransform* RectTransform::Of(const GameObject& object) {
    return object.GetTransformAs<RectTransform>();
}

RectTransform* RectTransform::Of(const Component& component) {
    return Of(component.GetGameObject());
}

RectRef::RectRef(RectTransform* rect)
    : _object(rect ? &rect->GetGameObject() : nullptr), _rect(rect) {}

void RectTransform::Unlink(const Component* component) {
    // Each slot is cleared only if it holds this very component, so destroying another one leaves
    // the current link alone.
    if (static_cast<const Component*>(_graphic) == component) _graphic = nullptr;
    if (static_cast<const Component*>(_group) == component) _group = nullptr;
    if (static_cast<const Component*>(_mask) == component) _mask = nullptr;
}

RectTransform* RectTransform::ParentRect() const {
    return dynamic_cast<RectTransform*>(Parent());
}

// Anchored positions must be read before the change, while the old reference points still hold.
// Writing them back moves the local positions, so this rectangle and its descendants keep their
// offsets from the new reference points.
template <class Change>
void RectTransform::ChangeShape(Change&& change) {
    Vector2 own = AnchoredPosition();
    std::vector<std::pair<RectTransform*, Vector2>> descendants;
    CollectAnchored(*this, descendants);
    change();
    SetAnchoredPosition(own);
    for (auto& [rect, anchored] : descendants) rect->SetAnchoredPosition(anchored);
}

std::unique_ptr<Transform> MakeRectTransform() {
    return std::make_unique<RectTransform>();
}

void RectTransform::SetAnchorMin(Vector2 anchor) {
    if (anchor == _anchorMin) return;
    ChangeShape([&] { _anchorMin = anchor; });
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
    if (anchor == _anchorMax) return;
    ChangeShape([&] { _anchorMax = anchor; });
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (min == _anchorMin && max == _anchorMax) return;
    ChangeShape([&] {
        _anchorMin = min;
        _anchorMax = max;
    });
}

void RectTransform::SetPivot(Vector2 pivot) {
    if (pivot == _pivot) return;
    ChangeShape([&] { _pivot = pivot; });
}

void RectTransform::SetSizeDelta(Vector2 sizeDelta) {
    if (sizeDelta == _sizeDelta) return;
    ChangeShape([&] { _sizeDelta = sizeDelta; });
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = axis == Axis::Horizontal ? 0 : 1;
    RectTransform* parent = ParentRect();
    float parentSize = parent ? parent->GetRect().size[i] : 0.0f;
    Vector2 delta = _sizeDelta;
    // Inverse of the size in GetRect: for 150 wide in a 200 wide parent with anchors 0.25 and
    // 0.75, the delta is 150 - 200 * 0.5 = 50.
    delta[i] = size - parentSize * (_anchorMax[i] - _anchorMin[i]);
    SetSizeDelta(delta);
}

Vector2 RectTransform::AnchorReference() const {
    RectTransform* parent = ParentRect();
    if (!parent) return Vector2(0);
    Rect p = parent->GetRect();
    // The pivot picks the point between the anchors: with anchors 0 and 1, pivot 0.25 and a parent
    // spanning -100..100, the reference is -50.
    Vector2 between = _anchorMin + (_anchorMax - _anchorMin) * _pivot;
    return p.min + p.size * between;
}

Vector2 RectTransform::AnchoredPosition() const {
    return Vector2(LocalPosition()) - AnchorReference();
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    Vector2 local = AnchorReference() + position;
    SetLocalPosition({local.x, local.y, LocalPosition().z});
}

Rect RectTransform::GetRect() const {
    RectTransform* parent = ParentRect();
    Vector2 size = _sizeDelta;
    // Stretched anchors add their share of the parent: 200 wide, anchors 0 and 1 and delta -20
    // give 180. Equal anchors add nothing.
    if (parent) size += parent->GetRect().size * (_anchorMax - _anchorMin);
    // The local origin is the pivot, so a width of 180 with pivot 0.5 starts at -90.
    return Rect{.min = -_pivot * size, .size = size};
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    Rect r = GetRect();
    Matrix4 m = LocalToWorldMatrix();
    Vector2 mx = r.Max();
    auto at = [&](float x, float y) { return Vector3(m * Vector4(x, y, 0, 1)); };
    return {at(r.min.x, r.min.y), at(r.min.x, mx.y), at(mx.x, mx.y), at(mx.x, r.min.y)};
}

Vector2 RectTransform::ScreenToLocal(Vector2 screenPoint) const {
    // The screen plane is z = 0; a rectangle tilted out of it is read by dropping z.
    return Vector2(InverseTransformPoint(Vector3(screenPoint, 0)));
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    return GetRect().Contains(ScreenToLocal(screenPoint));
}

}  // namespace Engine::UI
