/*
 * Turns styled runs into positioned quads in three passes. Items flattens the runs into one list
 * of characters and sprites with their sizes, colours and advances; BreakLines cuts that list into
 * index ranges; LayOutText stacks the ranges as lines and walks a pen along each to emit quads.
 * Measuring and placing both take kerning from KernBefore, so a line's measured width agrees with
 * where its glyphs land. The atlas supplies the metrics, glyphs and kerning throughout.
 */
#include "engine/graphics/text_layout.h"

#include <algorithm>

#include "engine/graphics/font_utf8.h"

namespace Engine {
namespace {

constexpr char32_t ObjectReplacement = U'\uFFFC';
// The font has no italic face here: glyphs lean by this much of their height instead.
constexpr float ItalicSlant = 0.2f;

// One character or inline sprite with what the later passes need, so they never go back to the
// runs. A sprite index of 0 or more marks a sprite, whose glyph is left unset.
struct Item {
    char32_t codePoint = 0;
    FontStyle style = FontStyle::Regular;
    bool italic = false;
    float size = 0;  // pixels
    Color color{};
    int sprite = -1;
    AtlasGlyph glyph{};
    float advance = 0;
    LineMetrics metrics{};
};

// A run's own colour replaces the label's, but its alpha is multiplied by the label's so that
// fading the label fades every run: 0.5 in a label at 0.5 gives 0.25.
Color RunColor(const UI::TextRun& run, Color base) {
    return run.hasColor ? Color{run.color.r, run.color.g, run.color.b, run.color.a * base.a} : base;
}

std::vector<Item> Items(GlyphAtlas& atlas, const std::vector<UI::TextRun>& runs,
                        const TextLayoutSettings& settings) {
    std::vector<Item> items;
    for (const UI::TextRun& run : runs) {
        Item item;
        item.style = run.bold ? FontStyle::Bold : FontStyle::Regular;
        item.italic = run.italic;
        // A run without a positive size takes the label's. 12 points at 2 pixels per point make 24
        // pixels.
        item.size = (run.size > 0 ? run.size : settings.fontSize) * settings.pixelsPerPoint;
        // Written as a negation so that a NaN size is skipped as well. The whole run goes, line
        // breaks included.
        if (!(item.size > 0.5f)) continue;  // too small to see, and FreeType needs a size
        item.color = RunColor(run, settings.color);
        item.metrics = atlas.Metrics(item.style, item.size);
        if (run.kind == UI::TextRun::Kind::Sprite) {
            // Sprites keep their own colours; only the alpha follows the label.
            item.color = Color::White().WithAlpha(settings.color.a);
            item.codePoint = ObjectReplacement;
            item.sprite = run.spriteIndex;
            float aspect = settings.spriteAspect ? settings.spriteAspect(run.spriteIndex) : 1;
            // A negative aspect would move the pen backwards, so it counts as zero width.
            item.advance = item.size * std::max(aspect, 0.0f);
            items.push_back(item);
            continue;
        }
        for (char32_t c : DecodeUtf8(run.text)) {
            item.codePoint = c;
            // A line break stays in the list with no advance, for BreakLines to find. It never
            // reaches a line's range, so its glyph is not read.
            if (c == U'\n') {
                item.advance = 0;
                items.push_back(item);
                continue;
            }
            // The item keeps the tab as its code point and borrows the space's glyph and advance.
            // Lines therefore don't wrap at a tab, and Measure counts one at the end of a line.
            if (c == U'\t') c = U' ';
            item.glyph = atlas.Glyph(item.style, item.size, c);
            item.advance = item.glyph.advance;
            items.push_back(item);
        }
    }
    return items;
}

// A kerning pair has meaning within one face at one size, so a change of either, or a sprite,
// resets it to none. Italic doesn't matter, as it slants the same glyphs.
bool Kerns(const Item& a, const Item& b) {
    return a.sprite < 0 && b.sprite < 0 && a.style == b.style && a.size == b.size;
}

// Pen movement before item i: the kerning with the item before it on the same line.
float KernBefore(GlyphAtlas& atlas, const std::vector<Item>& items, size_t start, size_t i) {
    // The start test comes first: it keeps i - 1 inside the list and stops kerning across a line
    // break.
    if (i <= start || !Kerns(items[i - 1], items[i])) return 0;
    return atlas.Kerning(items[i].style, items[i].size, items[i - 1].glyph, items[i].glyph);
}

// Width of items [start, end), trailing spaces left out.
float Measure(GlyphAtlas& atlas, const std::vector<Item>& items, size_t start, size_t end) {
    while (end > start && items[end - 1].codePoint == U' ') --end;
    float width = 0;
    for (size_t i = start; i < end; ++i)
        width += KernBefore(atlas, items, start, i) + items[i].advance;
    return width;
}

// Half-open. The space or line break a line was cut at belongs to neither neighbour.
struct Range {
    size_t start, end;
};

// Greedy, in one pass: a line grows until an item overflows, then is cut at its last space or,
// failing that, just before the item. There is at least one range in the result, and text ending
// in a line break gets an empty last line.
std::vector<Range> BreakLines(GlyphAtlas& atlas, const std::vector<Item>& items,
                              const TextLayoutSettings& settings) {
    std::vector<Range> lines;
    const bool wrap = settings.wrap && settings.box.x > 0;
    size_t start = 0;
    size_t lastSpace = std::u32string::npos;
    // Width of items [start, i), kept as it grows: measuring the line anew for each item was
    // quadratic, and a line of zero-width marks never wraps.
    float width = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const char32_t c = items[i].codePoint;
        if (c == U'\n') {
            lines.push_back({start, i});
            start = i + 1;
            lastSpace = std::u32string::npos;
            width = 0;
            continue;
        }
        width += KernBefore(atlas, items, start, i) + items[i].advance;
        if (c == U' ') {
            // A space never triggers a wrap itself; it may hang past the box, since Measure leaves
            // trailing spaces out.
            lastSpace = i;
            continue;
        }
        // A line keeps at least one item even when the box is narrower than it. The 0.01 absorbs
        // rounding, so text exactly as wide as its box stays on one line.
        if (!wrap || i == start || width <= settings.box.x + 0.01f) continue;
        // With advances of 10 and a box of 45, "ab cd" reaches 50 at the d: the line becomes items
        // 0 to 2, start moves to 3 and the width restarts at 20.
        if (lastSpace != std::u32string::npos && lastSpace >= start) {
            lines.push_back({start, lastSpace});
            start = lastSpace + 1;
            lastSpace = std::u32string::npos;
            width = Measure(atlas, items, start, i + 1);
            // The word carried down may still be too wide, and then it is also cut before item i
            // below.
            if (i == start || width <= settings.box.x + 0.01f) continue;
        }
        lines.push_back({start, i});  // a word wider than the box
        start = i;
        width = items[i].advance;
    }
    lines.push_back({start, items.size()});
    return lines;
}

}  // namespace

TextLayout LayOutText(GlyphAtlas& atlas, const std::vector<UI::TextRun>& runs,
                      const TextLayoutSettings& settings) {
    TextLayout layout;
    const std::vector<Item> items = Items(atlas, runs, settings);
    if (items.empty()) return layout;
    const std::vector<Range> ranges = BreakLines(atlas, items, settings);
    const float basePixels = std::max(settings.fontSize * settings.pixelsPerPoint, 1.0f);
    // Stands in for lines that hold no items, such as the middle one of "a\n\nb", so that they
    // still take up height.
    const LineMetrics base = atlas.Metrics(FontStyle::Regular, basePixels);

    struct LineShape {
        float ascender, descender, height;
    };
    std::vector<LineShape> shapes;
    for (const Range& r : ranges) {
        LineShape shape{0, 0, 0};
        for (size_t i = r.start; i < r.end; ++i) {
            shape.ascender = std::max(shape.ascender, items[i].metrics.ascender);
            shape.descender = std::max(shape.descender, items[i].metrics.descender);
            shape.height = std::max(shape.height, items[i].metrics.lineHeight);
        }
        if (shape.height == 0) shape = {base.ascender, base.descender, base.lineHeight};
        // Spacing stretches the step between baselines but not the ascender or descender, so a
        // single line is placed the same at any spacing.
        shape.height *= settings.lineSpacing;
        shapes.push_back(shape);
    }
    // From the top of the first line to the bottom of the last. With ascender 12, descender 4 and
    // height 20, three lines take 12 + 4 + 2 × 20 = 56.
    float block = shapes.front().ascender + shapes.back().descender;
    for (size_t l = 1; l < shapes.size(); ++l) block += shapes[l].height;

    const int alignment = int(settings.alignment);
    // Relies on the enum running row by row, left to right: value 5 gives row 1 (middle) and
    // column 2 (right).
    const int vertical = alignment / 3, horizontal = alignment % 3;  // top / middle / bottom
    // The top edge of the block, y up. A block of 56 centred in a box of 100 starts at 78 and ends
    // at 22; in a box of 40 it runs from 48 to -8, past both edges equally.
    float top = vertical == 0   ? settings.box.y
                : vertical == 1 ? (settings.box.y + block) / 2
                                : block;
    float baseline = top - shapes.front().ascender;
    for (size_t l = 0; l < ranges.size(); ++l) {
        if (l > 0) baseline -= shapes[l].height;
        const Range& r = ranges[l];
        LaidLine line;
        line.width = Measure(atlas, items, r.start, r.end);
        line.left = horizontal == 0   ? 0
                    : horizontal == 1 ? (settings.box.x - line.width) / 2
                                      : settings.box.x - line.width;
        line.baseline = baseline;
        float pen = line.left;
        for (size_t i = r.start; i < r.end; ++i) {
            const Item& item = items[i];
            line.text.push_back(item.codePoint);
            pen += KernBefore(atlas, items, r.start, i);
            if (item.sprite >= 0) {
                // Sized to the line: one em high, sitting a little below the baseline.
                const float bottom = baseline - item.metrics.descender * 0.6f;
                layout.quads.push_back(LaidQuad{.min = {pen, bottom},
                                                .max = {pen + item.advance, bottom + item.size},
                                                .color = item.color,
                                                .spriteIndex = item.sprite});
            } else if (item.glyph.size.x > 0 && item.glyph.size.y > 0) {
                // The offset leads from the pen on the baseline to the glyph's lower left corner.
                // Glyphs without an area, such as a space, add no quad but still move the pen.
                Vector2 min = Vector2(pen, baseline) + item.glyph.offset;
                LaidQuad quad{.min = min,
                              .max = min + item.glyph.size,
                              .uvMin = item.glyph.uvMin,
                              .uvMax = item.glyph.uvMax,
                              .color = item.color};
                if (item.italic) {
                    // Heights are taken from the baseline, so a part below it leans left: edges at
                    // -5 and 15 shift by -1 and 3. The pen's advance is unchanged.
                    quad.shearBottom = ItalicSlant * (quad.min.y - baseline);
                    quad.shearTop = ItalicSlant * (quad.max.y - baseline);
                }
                layout.quads.push_back(quad);
            }
            pen += item.advance;
        }
        layout.lines.push_back(std::move(line));
    }
    return layout;
}

}  // namespace Engine
