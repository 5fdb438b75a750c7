#pragma once
// Lays a label's rich-text runs out in its box: lines wrapped at spaces (a word longer than
// the box is broken between characters), explicit line breaks, the box's alignment, colour and
// size runs, bold (the bold face) and italic (slanted glyphs), and inline sprites sized to the
// line. Lengths are pixels; the box's origin is its bottom-left corner, y up. Text that needs more
// lines than the box holds runs past its top and bottom as the vertical alignment places it, never
// cut.

#include <functional>
#include <string>
#include <vector>

#include "engine/graphics/glyph_atlas.h"
#include "engine/math/color.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"

namespace Engine {

struct TextLayoutSettings {
    Vector2 box{0};       // pixels
    float fontSize = 16;  // points, the label's; rich-text sizes are points too
    float pixelsPerPoint = 1;
    Color color = Color::White();
    UI::TextAlignment alignment = UI::TextAlignment::Center;
    float lineSpacing = 1;  // × the font's line height
    bool wrap = true;
    // Width over height of inline sprite N (1 when unset).
    std::function<float(int)> spriteAspect{};
};

struct LaidQuad {
    Vector2 min{0}, max{0};      // in the box
    Vector2 uvMin{0}, uvMax{0};  // glyph atlas coordinates (glyphs only)
    Color color{};
    int spriteIndex = -1;  // ≥ 0: an inline sprite, drawn from its own picture
    // Italic: the bottom and top edges pushed right by these, a slant about the baseline.
    float shearBottom = 0, shearTop = 0;
};

struct LaidLine {
    std::u32string text;  // what the line shows, sprites as U+FFFC
    float width = 0;      // pixels, trailing spaces left out
    float left = 0;       // where the line starts in the box
    float baseline = 0;   // height of its baseline in the box
};

struct TextLayout {
    std::vector<LaidQuad> quads;
    std::vector<LaidLine> lines;
};

TextLayout LayOutText(GlyphAtlas& atlas, const std::vector<UI::TextRun>& runs,
                      const TextLayoutSettings& settings);

}  // namespace Engine
