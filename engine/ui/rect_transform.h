#pragma once
// The transform of a UI object: a rectangle placed inside its parent's rectangle.
//
// Layout model (all in the parent's layout units; pixels on an unscaled canvas):
// - AnchorMin / AnchorMax: normalised points of the parent rectangle (0..1 each axis) that
//   the corners of this rectangle follow. Equal anchors pin the rectangle to one point;
//   different anchors stretch it with the parent.
// - SizeDelta: the rectangle's size minus the distance between its anchors, so
//   width = parent width × (AnchorMax.x − AnchorMin.x) + SizeDelta.x (likewise height).
// - Pivot: normalised point of this rectangle that its local position, rotation and scale
//   act about.
// - AnchoredPosition: the pivot's offset from the anchor reference point, the point between
//   the anchors interpolated by the pivot.
//
// The local position of the base Transform stays the one truth for where the object is
// (so transform tweens and SetLocalPosition move it as expected); AnchoredPosition is read
// from it and written through it. Changing a rectangle (size, anchors, pivot, parent) keeps
// the anchored positions of its own descendants, so children that follow an edge move
// with it. A new rectangle starts at local position 0 (its pivot on the parent's pivot);
// re-parenting keeps the local position, or the world one when asked, and the anchored
// position follows from it. A rectangle without a RectTransform parent takes its size from
// SizeDelta alone and its anchored position equals its local position.
//
// Make UI objects with GameObject::CreateWith<RectTransform>(name, parent).

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"

namespace Engine {
class GameObject;
class Component;
}  // namespace Engine

namespace Engine::UI {

class Graphic;
class CanvasGroup;
class RectMask;

// An axis-aligned rectangle: its minimum corner and its size.
struct Rect {
    Vector2 min{0};
    Vector2 size{0};

    float Width() const { return size.x; }
    float Height() const { return size.y; }
    Vector2 Max() const { return min + size; }
    Vector2 Center() const { return min + size * 0.5f; }
    bool Contains(Vector2 point) const {
        return point.x >= min.x && point.y >= min.y && point.x <= min.x + size.x &&
               point.y <= min.y + size.y;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

enum class Axis : uint8_t { Horizontal, Vertical };

class RectTransform final : public Transform {
public:
    RectTransform() = default;

    // The RectTransform of an object or of a component's object; null when it has a plain
    // Transform.
    static RectTransform* Of(const GameObject& object);
    static RectTransform* Of(const Component& component);

    Vector2 AnchorMin() const { return _anchorMin; }
    Vector2 AnchorMax() const { return _anchorMax; }
    Vector2 Pivot() const { return _pivot; }
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(Vector2 anchor);
    void SetAnchorMax(Vector2 anchor);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 pivot);
    void SetSizeDelta(Vector2 sizeDelta);

    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    void SetAnchoredX(float x) { SetAnchoredPosition({x, AnchoredPosition().y}); }
    void SetAnchoredY(float y) { SetAnchoredPosition({AnchoredPosition().x, y}); }

    // The rectangle in its own local space (relative to the pivot), in layout units.
    Rect GetRect() const;
    float Width() const { return GetRect().Width(); }
    float Height() const { return GetRect().Height(); }
    // Makes the rectangle `size` wide (or high) by changing SizeDelta, anchors unchanged.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetWidth(float width) { SetSizeWithCurrentAnchors(Axis::Horizontal, width); }
    void SetHeight(float height) { SetSizeWithCurrentAnchors(Axis::Vertical, height); }

    // The parent rectangle (null when the parent is not a RectTransform).
    RectTransform* ParentRect() const;
    // World corners in order bottom-left, top-left, top-right, bottom-right. Under a canvas
    // the world is the screen: x, y are screen pixels.
    std::array<Vector3, 4> WorldCorners() const;
    // World position of the pivot as a screen point.
    Vector2 ScreenPosition() const { return Vector2(Position()); }
    // A screen point in this rectangle's local space (relative to the pivot).
    Vector2 ScreenToLocal(Vector2 screenPoint) const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;

    // UI components of this object, linked when they are created and unlinked when they
    // are destroyed (for the canvas walk, which reads them for every rectangle).
    Graphic* LinkedGraphic() const { return _graphic; }
    CanvasGroup* LinkedGroup() const { return _group; }
    RectMask* LinkedMask() const { return _mask; }
    void Link(Graphic* graphic) { _graphic = graphic; }
    void Link(CanvasGroup* group) { _group = group; }
    void Link(RectMask* mask) { _mask = mask; }
    // Clears whichever link points at `component`.
    void Unlink(const Component* component);

    // Anchor reference point in the parent's local space (relative to the parent's pivot):
    // AnchoredPosition = LocalPosition().xy − AnchorReference().
    Vector2 AnchorReference() const;

private:
    // Runs `change` on this rectangle's shape, keeping its own and its descendants'
    // anchored positions.
    template <class Change>
    void ChangeShape(Change&& change);

    Vector2 _anchorMin{0.5f};
    Vector2 _anchorMax{0.5f};
    Vector2 _pivot{0.5f};
    Vector2 _sizeDelta{100};
    Graphic* _graphic = nullptr;
    CanvasGroup* _group = nullptr;
    RectMask* _mask = nullptr;
};

// Transform factory for templates whose root is a UI rectangle:
// Template("Card", builder, &MakeRectTransform).
std::unique_ptr<Transform> MakeRectTransform();

// Weak handle to a rectangle (transforms are not Objects): empty once its object is gone.
class RectRef {
public:
    RectRef() = default;
    RectRef(std::nullptr_t) {}
    RectRef(RectTransform* rect);
    RectTransform* Get() const { return _object ? _rect : nullptr; }
    RectTransform* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    Ref<GameObject> _object;
    RectTransform* _rect = nullptr;
};

}  // namespace Engine::UI
