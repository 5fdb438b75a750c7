#pragma once
// One thing the interface shows, as a person would point at it on the screen: a text, an
// image or a name over the world, with the box it covers (screen pixels, origin top left).

#include <string>

#include "engine/math/math.h"

namespace Engine {

struct HudEntry {
    std::string kind;  // "text", "image" or "label" (a name over the world)
    std::string name;  // the widget's object under its parent's, "TaskPointer/Name"; a label's "Label"
    std::string text;  // what a text or label reads; an image's sprite
    Vector2 topLeft{0};
    Vector2 size{0};
};

// Whether the boxes of two entries share more than a sliver (`margin` pixels on each side).
inline bool Overlap(const HudEntry& a, const HudEntry& b, float margin = 1) {
    return a.topLeft.x + a.size.x - margin > b.topLeft.x &&
           b.topLeft.x + b.size.x - margin > a.topLeft.x &&
           a.topLeft.y + a.size.y - margin > b.topLeft.y &&
           b.topLeft.y + b.size.y - margin > a.topLeft.y;
}

}  // namespace Engine
