#pragma once
// The row layout of a horizontal scroll view's content, run every frame: items sorted by
// their world X stand side by side, each taking its scaled width plus Spacing, with margins
// that let the first and the last item stand in the middle of the viewport. Only items with
// index ≤ MaxItemIndex add to the content's width, so scrolling stops at that item.

#include <vector>

#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"

namespace Shadehold::UserInterface {

class CustomHorizontalLayout : public Engine::Component {
public:
    float Spacing = 0;  // layout units between neighbouring items
    int MaxItemIndex = 1000;

    // Authored: the viewport rectangle (its width is the visible width) and the width of
    // one item at rest.
    void SetParent(Engine::UI::RectTransform* viewport) { _parent = viewport; }
    void SetSizeX(float width) { _sizeX = width; }

    float PaddingLeft() const { return _paddingLeft; }
    float PaddingRight() const { return _paddingRight; }

    // One layout pass (what every frame runs). Does nothing without the viewport.
    void Layout();

    void OnCreate() override;
    void OnUpdate() override { Layout(); }

private:
    Engine::UI::RectRef _parent;
    float _sizeX = 0;
    std::vector<Engine::UI::RectTransform*> _children;
    Engine::UI::RectRef _rectTr;
    float _paddingLeft = 0;
    float _paddingRight = 0;
};

}  // namespace Shadehold::UserInterface
