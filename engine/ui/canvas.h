#pragma once
// The root of a screen interface. A Canvas sits on a root object made with a RectTransform
// and keeps that rectangle covering the screen: its size is the screen size divided by the
// scale factor and its pivot sits at the screen's centre, so with the default scale factor
// of 1 layout units are screen pixels. Canvases with a higher sorting order are drawn over
// (and take pointer events before) the others; equal orders go by the order they were
// enabled.

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace Engine::UI {

class RectTransform;

// Screen pixels per layout unit that fit a layout drawn on `reference` whole inside `screen`,
// the reference turned on its side when the screen has the other shape: a landscape window
// gets landscape units of the portrait reference's size, not the portrait page shrunk into
// its height.
float ShapeFitScale(Vector2 screen, Vector2 reference);

class Canvas final : public Component {
public:
    // Screen pixels per layout unit; values ≤ 0 are taken as 1.
    float ScaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float scale);
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // The canvas rectangle; null only when the object has a plain Transform (logged).
    RectTransform* Rect() const;
    // Fits the rectangle to the current screen (also done at the start of every frame).
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;

private:
    float _scaleFactor = 1;
    int _sortingOrder = 0;
};

}  // namespace Engine::UI
