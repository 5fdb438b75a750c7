/*
 * Turns marked-up label text into a list of runs in one left-to-right pass. ParseRichText looks
 * for a '<' with a matching '>', flushes the plain text before it, and hands what lies between to
 * ApplyTag, which changes the open Style or adds a sprite run. Text between tags takes a snapshot
 * of the Style at the moment it is flushed, so a tag affects just what comes after it. Rejected
 * tags go through the same AppendText path as plain text and merge with it.
 */
#include "engine/ui/rich_text.h"

#include <charconv>
#include <cstdint>
#include <optional>

namespace Engine::UI {
namespace {

// The tags open at the current point. Bold and italic are depths, so in "<b><b>x</b>y</b>" the y
// is still bold. Colours and sizes are stacks whose top applies, so closing one brings back the
// value around it. The four are independent, so tags may close in a different order than they
// opened.
struct Style {
    int bold = 0;
    int italic = 0;
    std::vector<Color> colors;
    std::vector<float> sizes;
};

// The whole string must be a number: "3x" fails on the end check and an overflow on the error
// code. A minus sign passes here; the sprite tag rejects negatives itself.
std::optional<int> ParseInt(std::string_view s) {
    int value = 0;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return value;
}

std::optional<float> ParseSize(std::string_view s) {
    float value = 0;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    // Written as !(value > 0) so that NaN, which from_chars can parse, is rejected too. Zero must
    // not pass, since a run size of 0 means the label's own size.
    if (!(value > 0) || value > 10000) return std::nullopt;
    return value;
}

std::optional<Color> ParseHexColor(std::string_view s) {
    if (s.size() != 7 && s.size() != 9) return std::nullopt;
    if (s[0] != '#') return std::nullopt;
    uint32_t value = 0;
    auto [end, error] = std::from_chars(s.data() + 1, s.data() + s.size(), value, 16);
    if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    // Six digits get an opaque alpha, so both forms unpack alike: "#FF8000" becomes 0xFF8000FF,
    // giving red 1, green 128/255, blue 0, alpha 1.
    if (s.size() == 7) value = (value << 8) | 0xFFu;
    auto channel = [&](int shift) { return float((value >> shift) & 0xFFu) / 255.0f; };
    return Color{channel(24), channel(16), channel(8), channel(0)};
}

TextRun RunOf(const Style& style, TextRun::Kind kind) {
    TextRun run;
    run.kind = kind;
    run.bold = style.bold > 0;
    run.italic = style.italic > 0;
    if (!style.colors.empty()) {
        run.hasColor = true;
        run.color = style.colors.back();
    }
    if (!style.sizes.empty()) run.size = style.sizes.back();
    return run;
}

bool SameStyle(const TextRun& a, const TextRun& b) {
    return a.bold == b.bold && a.italic == b.italic && a.hasColor == b.hasColor &&
           (!a.hasColor || a.color == b.color) && a.size == b.size;
}

void AppendText(std::vector<TextRun>& runs, const Style& style, std::string_view text) {
    if (text.empty()) return;
    TextRun run = RunOf(style, TextRun::Kind::Text);
    // A sprite run at the end stops the merge, which keeps the icon between the texts on either
    // side of it.
    if (!runs.empty() && runs.back().kind == TextRun::Kind::Text && SameStyle(runs.back(), run)) {
        runs.back().text.append(text);
        return;
    }
    run.text = std::string(text);
    runs.push_back(std::move(run));
}

// Applies a recognised tag and returns true; false leaves it to be shown as text.
bool ApplyTag(std::string_view tag, Style& style, std::vector<TextRun>& runs) {
    if (tag == "b") return ++style.bold, true;
    if (tag == "i") return ++style.italic, true;
    // With nothing open the && stops before the decrement and yields false, so a stray "</b>" is
    // shown and the depth never goes below zero.
    if (tag == "/b") return style.bold > 0 && (--style.bold, true);
    if (tag == "/i") return style.italic > 0 && (--style.italic, true);
    if (tag == "/color") {
        if (style.colors.empty()) return false;
        style.colors.pop_back();
        return true;
    }
    if (tag == "/size") {
        if (style.sizes.empty()) return false;
        style.sizes.pop_back();
        return true;
    }
    auto valueOf = [&](std::string_view name) -> std::optional<std::string_view> {
        // The length test demands at least one character after '=', so "size=" is no match. One
        // pair of double quotes around the value is dropped below.
        if (tag.size() <= name.size() + 1 || tag.substr(0, name.size()) != name ||
            tag[name.size()] != '=') {
            return std::nullopt;
        }
        std::string_view value = tag.substr(name.size() + 1);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        return value;
    };
    if (auto value = valueOf("color")) {
        auto color = ParseHexColor(*value);
        if (!color) return false;
        style.colors.push_back(*color);
        return true;
    }
    if (auto value = valueOf("size")) {
        auto size = ParseSize(*value);
        if (!size) return false;
        style.sizes.push_back(*size);
        return true;
    }
    if (auto value = valueOf("sprite")) {
        auto index = ParseInt(*value);
        if (!index || *index < 0) return false;
        TextRun run = RunOf(style, TextRun::Kind::Sprite);
        run.spriteIndex = *index;
        runs.push_back(std::move(run));
        return true;
    }
    return false;
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text) {
    std::vector<TextRun> runs;
    Style style;
    size_t plainStart = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        size_t close = text.find('>', i + 1);
        // Without a further '>' no tag can follow, so the rest, this '<' included, is flushed as
        // plain text after the loop.
        if (close == std::string_view::npos) break;
        // A '<' inside the candidate tag starts a new candidate: "a <<b>" shows "a <".
        size_t nested = text.find('<', i + 1);
        if (nested < close) {
            i = nested;
            continue;
        }
        std::string_view tag = text.substr(i + 1, close - i - 1);
        Style before = style;
        // Must run before ApplyTag: the text ahead of the tag needs the old style, and a sprite
        // run has to land after it.
        AppendText(runs, style, text.substr(plainStart, i - plainStart));
        if (ApplyTag(tag, style, runs)) {
            plainStart = close + 1;
        } else {
            style = before;
            // Shown as text: it joins the plain text that follows.
            plainStart = i;
            AppendText(runs, style, text.substr(plainStart, close + 1 - plainStart));
            plainStart = close + 1;
        }
        i = close + 1;
    }
    AppendText(runs, style, text.substr(plainStart));
    return runs;
}

std::string PlainText(const std::vector<TextRun>& runs) {
    std::string plain;
    for (const TextRun& run : runs) {
        if (run.kind == TextRun::Kind::Text) plain += run.text;
    }
    return plain;
}

}  // namespace Engine::UI
