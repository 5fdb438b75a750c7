/*
 * Places the active rectangle children in two passes: the first measures them and sums their
 * lengths and gaps, the second sets anchors, pivots and positions from that total. Inactive
 * children and those without a RectTransform take no space, so the row closes up on the next late
 * update.
 */
#include "content/game/stack_layout.h"

#include <vector>

#include "engine/core/game_object.h"

namespace Shadehold::Content {

void StackLayout::Layout() {
    const bool horizontal = _def.axis == Engine::UI::Axis::Horizontal;
    auto length = [horizontal](const Engine::UI::RectTransform& rect) {
        return horizontal ? rect.Width() : rect.Height();
    };
    std::vector<Engine::UI::RectTransform*> items;
    float total = 0;
    for (Engine::Transform* child : GetTransform().Children()) {
        auto* rect = dynamic_cast<Engine::UI::RectTransform*>(child);
        if (!rect || !rect->GetGameObject().ActiveSelf()) continue;
        total += (items.empty() ? 0 : _def.spacing) + length(*rect);
        items.push_back(rect);
    }
    // Each item's near edge sits at `at` along the axis, centred across it.
    const bool down = !horizontal && _def.topFirst;
    const float start = _def.centred ? 0.5f : (down ? 1.0f : 0.0f);
    const Engine::Vector2 anchor =
        horizontal ? Engine::Vector2(start, 0.5f) : Engine::Vector2(0.5f, start);
    // Three items of length 100 with spacing 10 give a total of 320, so a centred row puts the
    // near edges at -160, -50 and 60 and ends at 160.
    float at = _def.centred ? -total / 2 : 0;
    for (Engine::UI::RectTransform* rect : items) {
        rect->SetAnchors(anchor, anchor);
        rect->SetPivot(horizontal ? Engine::Vector2(0, 0.5f)
                                  : Engine::Vector2(0.5f, down ? 1.0f : 0.0f));
        const float along = down ? -at : at;
        rect->SetAnchoredPosition(horizontal ? Engine::Vector2(along, 0)
                                             : Engine::Vector2(0, along));
        at += length(*rect) + _def.spacing;
    }
}

}  // namespace Shadehold::Content
