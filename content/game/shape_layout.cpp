/*
 * Keeps a page's rectangle covering the screen in layout units and moves the widgets given to it
 * between two recorded places when the screen turns. Fit compares before it writes, so repeating
 * it on an unchanged screen places nothing again. A widget's portrait place is read from where it
 * stands, so it must be standing there when it is added.
 */
#include "content/game/shape_layout.h"

#include <glm/geometric.hpp>

#include "engine/input/screen.h"
#include "engine/ui/canvas.h"

namespace Shadehold::Content {

namespace {

using Engine::Vector2;
using Engine::Vector3;
using Engine::UI::RectTransform;

Layout::Place PlaceOf(const RectTransform& rect) {
    return {.anchorMin = rect.AnchorMin(),
            .anchorMax = rect.AnchorMax(),
            .pivot = rect.Pivot(),
            .position = rect.AnchoredPosition(),
            .size = rect.SizeDelta()};
}

void Put(RectTransform& rect, const Layout::Place& place, float scale) {
    rect.SetAnchors(place.anchorMin, place.anchorMax);
    rect.SetPivot(place.pivot);
    rect.SetSizeDelta(place.size);
    rect.SetAnchoredPosition(place.position);
    rect.SetLocalScale(Vector3(scale, scale, 1));
}

// Screen pixels per layout unit of `rect`'s own units, from its width on the screen.
float PixelsPerUnitOf(const RectTransform& rect) {
    const float units = rect.GetRect().Width();
    const auto corners = rect.WorldCorners();
    const float pixels = glm::length(Vector2(corners[3] - corners[0]));
    // A rectangle with no width in units or on the screen gives 1, so Fit has no zero to divide
    // by.
    return units > 0 && pixels > 0 ? pixels / units : 1;
}

}  // namespace

void ShapeLayout::AddLandscapePlace(RectTransform& rect, const Layout::Place& landscape,
                                    float scale) {
    _placed.push_back({.rect = &rect,
                       .portrait = PlaceOf(rect),
                       .landscape = landscape,
                       .landscapeScale = scale});
    // Fit moves widgets only when the shape changes, so one added while the page already stands in
    // landscape has to be placed here.
    if (_landscape.value_or(false)) Put(rect, landscape, scale);
}

void ShapeLayout::Fit() {
    RectTransform* rect = RectTransform::Of(*this);
    if (!rect) return;
    const Vector2 screen = Engine::Screen::Size();
    _pixelsPerUnit = Engine::UI::ShapeFitScale(screen, Layout::ReferenceSize);
    const RectTransform* parent = rect->ParentRect();
    // The parent's own scale is divided out: 2 pixels per unit wanted under a parent at 0.5 gives
    // a local scale of 4.
    const float scale = _pixelsPerUnit / (parent ? PixelsPerUnitOf(*parent) : 1.0f);
    const Vector2 size = screen / _pixelsPerUnit;
    if (rect->SizeDelta() != size || rect->LocalScale() != Vector3(scale, scale, 1) ||
        rect->AnchorMin() != Vector2(0.5f) || rect->AnchorMax() != Vector2(0.5f)) {
        Put(*rect, {.size = size}, scale);
    }
    const bool landscape = screen.x > screen.y;
    // The optional starts empty, so the first pass places the widgets for either shape. A square
    // screen counts as portrait.
    if (_landscape == landscape) return;
    _landscape = landscape;
    for (const Placed& placed : _placed) {
        if (RectTransform* widget = placed.rect.Get()) {
            Put(*widget, landscape ? placed.landscape : placed.portrait,
                landscape ? placed.landscapeScale : 1.0f);
        }
    }
}

}  // namespace Shadehold::Content
