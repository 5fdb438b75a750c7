// Any bytes as a label's text: parsed into runs and laid out in a box, rich and literal. For
// every input the runs keep the visible text (nothing invented, nothing but tags lost), the
// lines show every laid-out character once, every quad is finite, and a literal label shows
// every byte as typed.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/graphics/font_utf8.h"
#include "engine/graphics/glyph_atlas.h"
#include "engine/graphics/text_layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"

using Engine::UI::TextRun;

namespace {

void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz_rich_text: %s\n", what);
    std::abort();
}

Engine::GlyphAtlas& Atlas() {
    static const std::unique_ptr<Engine::GlyphAtlas> atlas = [] {
        std::string error;
        auto created = Engine::GlyphAtlas::Create(error);
        if (!created)
            std::fprintf(stderr, "fuzz_rich_text: no interface font: %s\n", error.c_str());
        Require(created != nullptr, "the glyph atlas needs the interface fonts");
        return created;
    }();
    return *atlas;
}

// One label kept for the whole run: a runtime per input would dwarf the parse.
Engine::UI::Text& Label() {
    static Engine::Runtime* runtime = new Engine::Runtime();
    static Engine::UI::Text* label =
        &Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Label")
             .AddComponent<Engine::UI::Text>();
    (void)runtime;
    return *label;
}

bool IsSubsequence(std::string_view part, std::string_view whole) {
    size_t at = 0;
    for (char c : whole) {
        if (at < part.size() && part[at] == c) ++at;
    }
    return at == part.size();
}

// A byte no recognised tag can hold (tags are ASCII letters, digits and a few signs): the
// parser must keep every one of them as text.
bool NeverInATag(unsigned char c) {
    if (c >= 0x80 || c <= ' ') return true;
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return false;
    return std::string_view("<>/=#\".+-").find(char(c)) == std::string_view::npos;
}

size_t CountOf(std::string_view text, std::string_view what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

void CheckRuns(std::string_view text, const std::vector<TextRun>& runs) {
    const std::string plain = Engine::UI::PlainText(runs);
    Require(IsSubsequence(plain, text), "the runs hold text that was not in the input");
    size_t keptInput[256] = {}, keptPlain[256] = {};
    for (unsigned char c : text) ++keptInput[c];
    for (unsigned char c : plain) ++keptPlain[c];
    for (int c = 0; c < 256; ++c) {
        if (NeverInATag(static_cast<unsigned char>(c)))
            Require(keptInput[c] == keptPlain[c], "a byte outside any tag was dropped");
    }
    if (text.find('<') == std::string_view::npos) {
        Require(runs.size() == (text.empty() ? 0u : 1u) && plain == text,
                "a text without tags is not one plain run");
    }
    size_t sprites = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        const TextRun& run = runs[i];
        if (run.kind == TextRun::Kind::Sprite) {
            ++sprites;
            Require(run.spriteIndex >= 0 && run.text.empty(), "a sprite run is malformed");
        } else {
            Require(!run.text.empty(), "an empty text run");
        }
        Require(run.size == 0 || (run.size > 0 && run.size <= 10000), "a size out of range");
        for (float channel : {run.color.r, run.color.g, run.color.b, run.color.a})
            Require(channel >= 0 && channel <= 1, "a colour channel out of range");
        if (i > 0 && run.kind == TextRun::Kind::Text && runs[i - 1].kind == TextRun::Kind::Text) {
            TextRun previous = runs[i - 1];
            previous.text = run.text;
            Require(!(previous == run), "neighbouring runs of one style were not merged");
        }
    }
    Require(sprites <= CountOf(text, "<sprite="), "a sprite without a sprite tag");
    Require(Engine::UI::ParseRichText(text) == runs, "parsing is not deterministic");
}

// The laid-out lines, joined, are the runs' characters in order; a break between two lines
// takes at most the one space or line break it replaced.
void CheckLayout(const std::vector<TextRun>& runs, const Engine::TextLayoutSettings& settings) {
    const Engine::TextLayout layout = Engine::LayOutText(Atlas(), runs, settings);
    std::u32string shown;
    for (const TextRun& run : runs) {
        const float pixels =
            (run.size > 0 ? run.size : settings.fontSize) * settings.pixelsPerPoint;
        if (!(pixels > 0.5f)) continue;  // too small to lay out
        if (run.kind == TextRun::Kind::Sprite) {
            shown += U'\uFFFC';
        } else {
            shown += Engine::DecodeUtf8(run.text);
        }
    }
    size_t at = 0;
    for (size_t l = 0; l < layout.lines.size(); ++l) {
        const std::u32string& line = layout.lines[l].text;
        Require(shown.compare(at, line.size(), line) == 0, "a line shows what the runs do not");
        at += line.size();
        if (l + 1 < layout.lines.size() && at < shown.size() &&
            (shown[at] == U' ' || shown[at] == U'\n')) {
            ++at;
        }
        Require(std::isfinite(layout.lines[l].width) && std::isfinite(layout.lines[l].left) &&
                    std::isfinite(layout.lines[l].baseline),
                "a line out of the plane");
    }
    Require(at == shown.size(), "the lines lost characters of the runs");
    for (const Engine::LaidQuad& quad : layout.quads) {
        Require(std::isfinite(quad.min.x) && std::isfinite(quad.min.y) &&
                    std::isfinite(quad.max.x) && std::isfinite(quad.max.y),
                "a quad out of the plane");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<TextRun> runs = Engine::UI::ParseRichText(text);
    CheckRuns(text, runs);

    Engine::TextLayoutSettings settings;
    settings.box = {400, 80};
    settings.fontSize = 36;
    settings.spriteAspect = [](int index) { return float(index % 4) * 0.5f; };
    CheckLayout(runs, settings);

    Engine::UI::Text& label = Label();
    label.SetRichText(true);
    label.SetText("<b>before</b>");
    label.SetLiteralText(text);
    const std::vector<TextRun>& literal = label.Runs();
    Require(!label.RichText() && label.GetText() == text, "a literal label changed its text");
    Require(literal.size() == (text.empty() ? 0u : 1u), "a literal text is not one run");
    if (!text.empty()) {
        Require(literal[0] == TextRun{.text = text}, "a literal text did not show as typed");
    }
    settings.wrap = false;
    CheckLayout(literal, settings);
    return 0;
}
