#pragma once
// A scroll view: a content rectangle dragged inside a viewport (horizontal by default).
// Positions and velocities are in the viewport's layout units; the content is expected to be
// a child of the viewport.
//
// Dragging moves the content with the pointer. Elastic movement lets it be pulled past its
// edges with growing resistance and springs it back (over about Elasticity seconds) once
// released; Clamped keeps it within its edges; Unrestricted lets it go anywhere. Within its
// edges a released content glides on with the drag's velocity, which decays by
// DecelerationRate per second (Inertia). The movement runs in OnLateUpdate on unscaled
// time. A content smaller than the viewport counts as filling it, placed by its pivot.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/rect_transform.h"

namespace Engine::UI {

enum class MovementType : uint8_t { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    Event<> OnDragBegin;
    Event<> OnDragEnd;
    // After a frame in which the content or its bounds moved: the normalized position.
    Event<Vector2> OnValueChanged;

    RectTransform* Content() const { return _content.Get(); }
    void SetContent(RectTransform* content) { _content = content; }
    // The clipping area; its own rectangle when unset.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport) { _viewport = viewport; }

    bool Horizontal() const { return _horizontal; }
    void SetHorizontal(bool on) { _horizontal = on; }
    bool Vertical() const { return _vertical; }
    void SetVertical(bool on) { _vertical = on; }
    MovementType Movement() const { return _movement; }
    void SetMovement(MovementType type) { _movement = type; }
    float Elasticity() const { return _elasticity; }
    void SetElasticity(float seconds) { _elasticity = seconds; }
    bool Inertia() const { return _inertia; }
    void SetInertia(bool on) { _inertia = on; }
    // Fraction of the velocity left after one second (0: stops at once, 1: never slows).
    float DecelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float rate);

    // Layout units per second.
    Vector2 Velocity() const { return _velocity; }
    void SetVelocity(Vector2 velocity) { _velocity = velocity; }
    void StopMovement() { _velocity = Vector2(0); }
    bool IsDragging() const { return _dragging; }

    // 0 when the content's left (bottom) edge is at the viewport's, 1 when its right (top)
    // edge is; a content no larger than the viewport reads 0 or 1.
    Vector2 NormalizedPosition();
    void SetNormalizedPosition(Vector2 position);
    float HorizontalNormalizedPosition() { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedAxis(0, value); }
    float VerticalNormalizedPosition() { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedAxis(1, value); }

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    struct Box {
        Vector2 min{0}, max{0};
        Vector2 Size() const { return max - min; }
        friend bool operator==(const Box&, const Box&) = default;
    };
    void UpdateBounds();
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedAxis(int axis, float value);
    bool Axis(int axis) const { return axis == 0 ? _horizontal : _vertical; }

    RectRef _content;
    RectRef _viewport;
    bool _horizontal = true;
    bool _vertical = false;
    MovementType _movement = MovementType::Elastic;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _decelerationRate = 0.135f;

    Vector2 _velocity{0};
    bool _dragging = false;
    int _dragPointer = 0;
    Vector2 _pointerStart{0};
    Vector2 _contentStart{0};
    Box _viewBounds;
    Box _contentBounds;
    Box _prevViewBounds;
    Box _prevContentBounds;
    Vector2 _prevPosition{0};
    bool _hasPrev = false;
};

}  // namespace Engine::UI
