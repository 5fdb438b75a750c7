#include "engine/ui/box_placement.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {

bool Intersects(const Rect& a, const Rect& b) {
    return a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y &&
           b.min.y < a.Max().y;
}

std::vector<std::optional<Vector2>> PlaceBoxes(std::span<const Rect> boxes,
                                               std::vector<Rect> taken, float gap) {
    // Up first: a name stacked over another still stands over its own head.
    constexpr float Steps[] = {0, 1, 2, -1, 3};
    std::vector<std::optional<Vector2>> places;
    places.reserve(boxes.size());
    for (const Rect& box : boxes) {
        std::optional<Vector2> found;
        for (float step : Steps) {
            Rect moved = box;
            moved.min.y += step * (box.size.y + gap);
            const bool free = std::none_of(taken.begin(), taken.end(), [&](const Rect& other) {
                return Intersects(moved, other);
            });
            if (!free) continue;
            found = moved.min;
            taken.push_back(moved);
            break;
        }
        places.push_back(found);
    }
    return places;
}

namespace {

// Glyphs in a line of text, tags of rich text not counted.
std::vector<size_t> LineLengths(const std::string& text) {
    std::vector<size_t> lengths{0};
    bool inTag = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            lengths.push_back(0);
        } else if (c == '<' && text.find('>', i) != std::string::npos) {
            inTag = true;
            if (text.compare(i, 8, "<sprite=") == 0) ++lengths.back();  // an icon is a glyph
        } else if (c == '>' && inTag) {
            inTag = false;
        } else if (!inTag && (c & 0xC0) != 0x80) {  // one per UTF-8 character
            ++lengths.back();
        }
    }
    return lengths;
}

}  // namespace

Rect EstimateInk(const std::string& text, float fontSize, TextAlignment alignment, const Rect& box) {
    // Wider than most fonts' average and as tall as a line with its spacing: errs wide.
    constexpr float Advance = 0.6f, LineHeight = 1.25f;
    const float charsPerLine = std::max(1.0f, std::floor(box.size.x / (Advance * fontSize)));
    float width = 0, lines = 0;
    for (size_t length : LineLengths(text)) {
        const float wrapped = std::max(1.0f, std::ceil(float(length) / charsPerLine));
        lines += wrapped;
        width = std::max(width, std::min(float(length), charsPerLine) * Advance * fontSize);
    }
    const float height = lines * LineHeight * fontSize;
    const int horizontal = int(alignment) % 3, vertical = int(alignment) / 3;
    const float x = horizontal == 0   ? box.min.x
                    : horizontal == 1 ? box.Center().x - width / 2
                                      : box.Max().x - width;
    // Top rows first: vertical 0 is the top of the box, 2 its bottom (y up).
    const float y = vertical == 0   ? box.Max().y - height
                    : vertical == 1 ? box.Center().y - height / 2
                                    : box.min.y;
    return Rect{.min = {x, y}, .size = {width, height}};
}

}  // namespace Engine::UI
