#pragma once
// Lays the active children of its rectangle out one after the other along an axis, each at
// its own size plus the spacing, after every update: the power-up cards, buttons and status
// frames come and go from templates while a level runs, and each row keeps them apart.

#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"

namespace Shadehold::Content {

struct StackLayoutDef {
    Engine::UI::Axis axis = Engine::UI::Axis::Horizontal;
    float spacing = 0;  // layout units between neighbours
    // True: the stack is centred on the rectangle; false: it starts at its left (or bottom)
    // edge, so a growing row never runs past that edge's side of the screen.
    bool centred = true;
    // Vertical only: the first child on top and the rest below it, the way a list reads;
    // an uncentred stack then starts at the top edge.
    bool topFirst = false;
};

class StackLayout final : public Engine::Component {
public:
    explicit StackLayout(StackLayoutDef def = {}) : _def(def) {}

    void Layout();
    void OnLateUpdate() override { Layout(); }

private:
    StackLayoutDef _def;
};

}  // namespace Shadehold::Content
