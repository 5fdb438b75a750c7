/*
 * Places the content's children in a row and sizes the content to fit, starting afresh from their
 * current positions on each pass.
 */
#include "game/interface/custom_horizontal_layout.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace Shadehold::UserInterface {

using Engine::UI::RectTransform;

void CustomHorizontalLayout::OnCreate() {
    _rectTr = RectTransform::Of(*this);
}

void CustomHorizontalLayout::Layout() {
    RectTransform* content = _rectTr.Get();
    RectTransform* viewport = _parent.Get();
    if (!content || !viewport) return;

    // With a viewport of 1000 and items of 200 each margin is 400, so the first item's centre
    // lands at 500, the middle.
    _paddingLeft = _paddingRight = viewport->Width() * 0.5f - _sizeX * 0.5f;

    _children.clear();
    for (int i = 0; i < content->ChildCount(); ++i) {
        if (auto* child = dynamic_cast<RectTransform*>(&content->GetChild(i))) {
            _children.push_back(child);
        }
    }
    // Equal positions keep their child order, so such items do not swap between frames.
    std::stable_sort(_children.begin(), _children.end(), [](RectTransform* a, RectTransform* b) {
        return a->Position().x < b->Position().x;
    });

    float edge = _paddingLeft;
    float width = _paddingLeft + _paddingRight;
    for (size_t i = 0; i < _children.size(); ++i) {
        RectTransform* item = _children[i];
        // The first item has no gap before it. With Spacing 20 the centres above run 500, 720,
        // 940.
        float gap = i == 0 ? 0.0f : Spacing;
        float w = item->Width() * item->LocalScale().x;
        float centerX = edge + w * 0.5f + gap;
        item->SetAnchoredPosition({centerX, item->AnchoredPosition().y});
        edge = centerX + w * 0.5f;
        // Items past the limit are still placed, just not counted.
        if (int(i) <= MaxItemIndex) width += gap + w;
    }
    content->SetWidth(width);
}

}  // namespace Shadehold::UserInterface
