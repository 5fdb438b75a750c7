#pragma once
// Keeps texts on the screen from covering one another: each box, in the order given (the most
// important first), takes the first free place among its own and a few steps up and down; a box
// with no free place is left out. Pure geometry, in screen pixels.

#include <optional>
#include <string>
#include <span>
#include <vector>

#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Engine::UI {

// `boxes` ask for their places, `taken` are already there (texts of the interface). Steps are
// the box's own height plus `gap`. The result has one entry per box: where its box's
// bottom-left corner goes, or nothing.
std::vector<std::optional<Vector2>> PlaceBoxes(std::span<const Rect> boxes,
                                               std::vector<Rect> taken, float gap = 2);

bool Intersects(const Rect& a, const Rect& b);

// Where a label's ink lies in `box` (its rectangle, in the units of its font size) without a
// font at hand: lines of a regular glyph's average advance, wrapped to the box, placed by the
// alignment. Meant to err wide, so boxes kept apart by it stay apart when drawn.
Rect EstimateInk(const std::string& text, float fontSize, TextAlignment alignment, const Rect& box);

}  // namespace Engine::UI
