#pragma once
// A text label. With rich text on (the default) the text is parsed into runs (see
// rich_text.h); inline <sprite=N> icons are glyph N of the label's sprite sheet, drawn as
// the registered sprite named GlyphSpriteName(N). With rich text off the whole text is one
// plain run. Text the player typed (a name) goes through SetLiteralText, so a typed tag
// reads as typed.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/rich_text.h"

namespace Engine::UI {

enum class TextAlignment : uint8_t {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
};

class Text : public Graphic {
public:
    static constexpr const char* DefaultSpriteSheet = "icons";

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    // Shows `text` exactly as given: rich text is switched off, so no tag in it is read.
    void SetLiteralText(std::string text);

    float FontSize() const { return _fontSize; }
    void SetFontSize(float points) { _fontSize = points; }
    TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment alignment) { _alignment = alignment; }
    // A dark ring under the glyphs, so the text reads over a bright wall and the dark alike.
    bool Outlined() const { return _outlined; }
    void SetOutlined(bool outlined) { _outlined = outlined; }
    bool RichText() const { return _richText; }
    void SetRichText(bool rich);

    const std::string& SpriteSheet() const { return _spriteSheet; }
    void SetSpriteSheet(std::string sheet) { _spriteSheet = std::move(sheet); }
    // "<sheet>/<index>", the SpriteRegistry name of an inline icon.
    std::string GlyphSpriteName(int index) const;

    // The parsed runs of the current text.
    const std::vector<TextRun>& Runs() const;

private:
    void Replace(std::string& text);
    std::string _text;
    std::string _spriteSheet = DefaultSpriteSheet;
    float _fontSize = 36;
    TextAlignment _alignment = TextAlignment::Center;
    bool _richText = true;
    bool _outlined = false;
    mutable bool _runsValid = false;
    mutable std::vector<TextRun> _runs;
};

}  // namespace Engine::UI
