/*
 * Moves a content rectangle inside a viewport by changing its anchored position. UpdateBounds
 * measures both boxes in the viewport's local space, and CalculateOffset derives from them how far
 * the content has to move back to cover the view. Drag handlers place the content directly while a
 * pointer holds it; OnLateUpdate then tracks the drag's velocity or, once released, runs the
 * spring and the glide. The cached boxes are valid just for the content's current position, so
 * they have to be refreshed after a move before an offset is computed.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/time.h"

namespace Engine::UI {
namespace {

// Resistance of an elastic pull: the further past the edge, the less it follows.
float RubberDelta(float overStretching, float viewSize) {
    // Approaches viewSize but never reaches it: 100 past the edge of a view 200 wide gives about
    // 43. A view without size returns 0, which also avoids the division.
    if (viewSize <= 0) return 0;
    return (1 - (1 / ((std::abs(overStretching) * 0.55f / viewSize) + 1))) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// Critically damped spring of one value towards a target (no speed limit).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the step would pass the target; it then lands exactly there and stops, so the
    // spring doesn't swing.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = 0;
    }
    return output;
}

}  // namespace

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* viewport = _viewport.Get()) return viewport;
    return RectTransform::Of(*this);
}

void ScrollRect::SetDecelerationRate(float rate) {
    // OnLateUpdate raises this to a fractional power: a negative rate would give NaN and one above
    // 1 would speed the content up.
    _decelerationRate = std::isnan(rate) ? 0.0f : std::clamp(rate, 0.0f, 1.0f);
}

void ScrollRect::UpdateBounds() {
    RectTransform* viewport = Viewport();
    RectTransform* content = _content.Get();
    if (!viewport) return;
    Rect view = viewport->GetRect();
    _viewBounds = Box{view.min, view.Max()};
    if (!content) {
        _contentBounds = Box{};
        return;
    }
    Box box{Vector2(std::numeric_limits<float>::max()),
            Vector2(std::numeric_limits<float>::lowest())};
    // Taking the extremes of the four corners gives an upright box even for rotated or scaled
    // content.
    for (const Vector3& corner : content->WorldCorners()) {
        Vector2 local(viewport->InverseTransformPoint(corner));
        box.min = glm::min(box.min, local);
        box.max = glm::max(box.max, local);
    }
    // A content smaller than the view counts as filling it, placed by its pivot.
    Vector2 size = box.Size();
    Vector2 center = (box.min + box.max) * 0.5f;
    Vector2 excess = _viewBounds.Size() - size;
    for (int axis = 0; axis < 2; ++axis) {
        if (excess[axis] > 0) {
            // Grows the box to the view's size while keeping the side the pivot names. With a view
            // 300 wide, content 100 wide and pivot 0, the centre moves right by 100, so the box
            // still starts at the content's left edge.
            center[axis] -= excess[axis] * (content->Pivot()[axis] - 0.5f);
            size[axis] = _viewBounds.Size()[axis];
        }
    }
    _contentBounds = Box{center - size * 0.5f, center + size * 0.5f};
}

// Correction to add after moving the content by `delta`; zero on a switched-off axis. With the
// view at 0..300, content at 20..820 gives -20 and content at -520..280 gives 20. UpdateBounds
// makes the content at least as large as the view, so closing one gap doesn't open the other. The
// small tolerance ignores rounding noise.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset(0);
    if (_movement == MovementType::Unrestricted) return offset;
    for (int axis = 0; axis < 2; ++axis) {
        if (!Axis(axis)) continue;
        float min = _contentBounds.min[axis] + delta[axis];
        float max = _contentBounds.max[axis] + delta[axis];
        float maxOffset = _viewBounds.max[axis] - max;
        float minOffset = _viewBounds.min[axis] - min;
        if (minOffset < -0.001f) {
            offset[axis] = minOffset;
        } else if (maxOffset > 0.001f) {
            offset[axis] = maxOffset;
        }
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* content = _content.Get();
    if (!content) return;
    Vector2 current = content->AnchoredPosition();
    if (!_horizontal) position.x = current.x;
    if (!_vertical) position.y = current.y;
    if (position != current) {
        content->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    RectTransform* viewport = Viewport();
    // The first pointer owns the drag; a second one is ignored until it ends.
    if (_dragging || !_content || !viewport) return;
    UpdateBounds();
    _dragging = true;
    _dragPointer = data.pointerId;
    _pointerStart = viewport->ScreenToLocal(data.position);
    _contentStart = _content->AnchoredPosition();
    _prevPosition = _contentStart;  // the drag's velocity starts from here
    _velocity = Vector2(0);
    OnDragBegin();
}

void ScrollRect::OnDrag(PointerEventData& data) {
    RectTransform* viewport = Viewport();
    if (!_dragging || data.pointerId != _dragPointer || !_content || !viewport) return;
    UpdateBounds();
    // Measured from the start of the drag rather than the last event, so the elastic resistance
    // isn't applied again to a position it has already shortened.
    Vector2 pointerDelta = viewport->ScreenToLocal(data.position) - _pointerStart;
    Vector2 position = _contentStart + pointerDelta;
    Vector2 offset = CalculateOffset(position - _content->AnchoredPosition());
    // Puts the content on its edge. Elastic movement then gives part of the pull back: 100 past
    // the edge of a 200 view ends about 43 past it. Clamped movement stays at the edge.
    position += offset;
    if (_movement == MovementType::Elastic) {
        for (int axis = 0; axis < 2; ++axis) {
            if (offset[axis] != 0) {
                position[axis] -= RubberDelta(offset[axis], _viewBounds.Size()[axis]);
            }
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
    if (!_dragging || data.pointerId != _dragPointer) return;
    _dragging = false;
    OnDragEnd();
}

void ScrollRect::OnEnable() {
    // Makes the next update record a fresh baseline without raising OnValueChanged.
    _hasPrev = false;
}

void ScrollRect::OnDisable() {
    // Later drag and end events of the pointer that held the content are ignored, since they test
    // this flag.
    _dragging = false;
    _velocity = Vector2(0);
}

void ScrollRect::OnLateUpdate() {
    RectTransform* content = _content.Get();
    if (!content) return;
    UpdateBounds();
    float dt = Time::UnscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2(0));
    // Guards the division by dt below; while time stands still the content isn't moved, but
    // changes are still reported.
    if (dt > 0) {
        if (!_dragging && (offset != Vector2(0) || _velocity != Vector2(0))) {
            Vector2 position = content->AnchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                if (_movement == MovementType::Elastic && offset[axis] != 0) {
                    float speed = _velocity[axis];
                    // The spring starts with the glide's velocity, so content flung past its edge
                    // slows and returns without a jump.
                    position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis],
                                                speed, _elasticity, dt);
                    if (std::abs(speed) < 1) speed = 0;
                    _velocity[axis] = speed;
                } else if (_inertia) {
                    // The power makes the decay independent of the frame rate: at 0.135, a
                    // velocity of 1000 is 135 after one second, however many frames that took.
                    _velocity[axis] *= std::pow(_decelerationRate, dt);
                    if (std::abs(_velocity[axis]) < 1) _velocity[axis] = 0;
                    position[axis] += _velocity[axis] * dt;
                } else {
                    _velocity[axis] = 0;
                }
            }
            if (_movement == MovementType::Clamped) {
                // The boxes still describe the position before this step, so the step itself is
                // passed as the delta.
                position += CalculateOffset(position - content->AnchoredPosition());
            }
            SetContentAnchoredPosition(position);
        }
        if (_dragging && _inertia) {
            Vector2 newVelocity = (content->AnchoredPosition() - _prevPosition) / dt;
            // Smooths out uneven pointer movement: at 60 frames per second each frame counts for
            // about a sixth, and from 0.1 seconds up the new velocity replaces the old one.
            _velocity = glm::mix(_velocity, newVelocity, std::min(dt * 10, 1.0f));
        }
    }
    Vector2 position = content->AnchoredPosition();
    if (!_hasPrev || _viewBounds != _prevViewBounds || _contentBounds != _prevContentBounds ||
        position != _prevPosition) {
        // `position` was read before the listeners run, so content that a listener moves differs
        // from _prevPosition on the next update and is reported then.
        if (_hasPrev) OnValueChanged(NormalizedPosition());
        _prevViewBounds = _viewBounds;
        _prevContentBounds = _contentBounds;
        _prevPosition = position;
        _hasPrev = true;
    }
}

Vector2 ScrollRect::NormalizedPosition() {
    UpdateBounds();
    Vector2 normalized(0);
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = _contentBounds.Size()[axis] - _viewBounds.Size()[axis];
        if (hidden <= 0) {
            normalized[axis] =
                _viewBounds.min[axis] > _contentBounds.min[axis] + 0.001f ? 1.0f : 0.0f;
        } else {
            // With 500 units hidden and the content starting 125 before the view, this reads 0.25.
            normalized[axis] = (_viewBounds.min[axis] - _contentBounds.min[axis]) / hidden;
        }
    }
    return normalized;
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    SetNormalizedAxis(0, position.x);
    SetNormalizedAxis(1, position.y);
}

// The inverse of NormalizedPosition: 0.25 with 500 hidden puts the content's minimum edge 125
// before the view's. The value isn't clamped, and the content is moved directly, so this also
// works on an axis that dragging may not move.
void ScrollRect::SetNormalizedAxis(int axis, float value) {
    RectTransform* content = _content.Get();
    if (!content) return;
    UpdateBounds();
    float hidden = _contentBounds.Size()[axis] - _viewBounds.Size()[axis];
    float wantedMin = _viewBounds.min[axis] - value * hidden;
    float shift = wantedMin - _contentBounds.min[axis];
    // A smaller shift counts as already there and leaves the velocity alone; a real move stops the
    // glide on this axis, which would otherwise carry the content away from the requested place.
    if (std::abs(shift) > 0.01f) {
        Vector2 anchored = content->AnchoredPosition();
        anchored[axis] += shift;
        content->SetAnchoredPosition(anchored);
        _velocity[axis] = 0;
        UpdateBounds();
    }
}

}  // namespace Engine::UI
