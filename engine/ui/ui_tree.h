#pragma once
// The canvas walk: every active rectangle under a canvas in draw order (depth first,
// children in sibling order; what comes later is drawn over what came before), with its
// screen corners and the state it inherits. Rendering, hit testing and the layout benchmark
// all read the interface through this.

#include <array>
#include <functional>

#include "engine/math/math.h"
#include "engine/ui/rect_transform.h"

namespace Engine::UI {

class Canvas;
class Graphic;

struct WidgetView {
    RectTransform* rect = nullptr;
    Graphic* graphic = nullptr;  // the object's graphic when it is enabled, else null
    // Screen pixels: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector2, 4> corners{};
    float alpha = 1;  // product of the canvas groups above (and on) the object
    bool interactable = true;
    bool blocksRaycasts = true;
    bool clipped = false;  // a RectMask above clips the object to `clip`
    Rect clip;             // screen-space clip rectangle when clipped
    int depth = 0;         // 0 for the canvas rectangle itself
};

using WidgetVisitor = std::function<void(const WidgetView&)>;

// Visits the canvas rectangle and everything active under it. Objects with a plain
// Transform (3D props parented under a canvas) are skipped with their subtree.
void VisitWidgets(const Canvas& canvas, const WidgetVisitor& visit);

// The topmost graphic of the canvas at a screen point that takes pointer events: a raycast
// target, enabled, under groups that block raycasts, inside every mask above it. Null when
// there is none.
Graphic* RaycastCanvas(const Canvas& canvas, Vector2 screenPoint);

// Whether a screen point lies inside the quadrilateral of a view's corners (a rotated or
// mirrored rectangle included).
bool ContainsPoint(const std::array<Vector2, 4>& corners, Vector2 point);

}  // namespace Engine::UI
