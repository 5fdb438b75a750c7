#pragma once
// Rich text of labels, parsed into runs a renderer draws one after the other.
//
// Tags: <b>…</b>, <i>…</i>, <color=#RRGGBB>…</color> (or #RRGGBBAA), <size=N>…</size>
// (N in points, a plain number), and the inline icon <sprite=N> (N ≥ 0, the N-th glyph of
// the label's sprite sheet). Tags nest. Anything else between '<' and '>' — an unknown tag,
// a malformed value, a closing tag with nothing open — is ordinary text and shown as such;
// nothing in a text is ever executed.

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"

namespace Engine::UI {

struct TextRun {
    enum class Kind : uint8_t { Text, Sprite };
    Kind kind = Kind::Text;
    std::string text{};    // UTF-8 (Text runs)
    int spriteIndex = -1;  // Sprite runs
    bool bold = false;
    bool italic = false;
    bool hasColor = false;  // false: the label's colour
    Color color{};
    float size = 0;  // 0: the label's font size

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Neighbouring text runs of the same style are merged; an empty text gives no runs.
std::vector<TextRun> ParseRichText(std::string_view text);

// The text without any recognised tag (sprites dropped): what a screen reader or a width
// estimate sees.
std::string PlainText(const std::vector<TextRun>& runs);

}  // namespace Engine::UI
