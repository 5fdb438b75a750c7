#include "engine/ui/text.h"

#include <fmt/format.h>

namespace Engine::UI {

void Text::SetText(std::string text) { Replace(text); }

void Text::SetLiteralText(std::string text) {
    SetRichText(false);
    Replace(text);
}

// Takes `text` by swapping it in: GCC 12 warns falsely (-Wrestrict, -Wmaybe-uninitialized)
// on a moved-in string whose comparison is inlined here.
void Text::Replace(std::string& text) {
    if (text == _text) return;
    _text.swap(text);
    _runsValid = false;
}

void Text::SetRichText(bool rich) {
    if (rich == _richText) return;
    _richText = rich;
    _runsValid = false;
}

std::string Text::GlyphSpriteName(int index) const {
    return fmt::format("{}/{}", _spriteSheet, index);
}

const std::vector<TextRun>& Text::Runs() const {
    if (!_runsValid) {
        if (_richText) {
            _runs = ParseRichText(_text);
        } else {
            _runs.clear();
            if (!_text.empty()) {
                TextRun run;
                run.text = _text;
                _runs.push_back(std::move(run));
            }
        }
        _runsValid = true;
    }
    return _runs;
}

}  // namespace Engine::UI
