#pragma once
// The glyphs of the interface font packed into one 8-bit coverage picture, rendered when first
// asked for at each pixel size. Sizes are rounded to a few steps (every pixel up to 32, then
// coarser) and the caller scales the step to the size it wants, so a label that pulses in size
// does not fill the atlas. A code point the font lacks is drawn as the font's replacement
// glyph. When the atlas is full it is cleared and refilled as glyphs are asked for again.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/graphics/font_face.h"
#include "engine/math/math.h"

namespace Engine {

enum class FontStyle : uint8_t { Regular, Bold };

struct AtlasGlyph {
    // At the size asked for (pixels): the bitmap's offset from the pen (x right, y up from the
    // baseline to the bitmap's bottom), its size, and the pen's advance.
    Vector2 offset{0};
    Vector2 size{0};
    float advance = 0;
    // Normalised atlas coordinates, v = 0 at the atlas's first (top) row.
    Vector2 uvMin{0}, uvMax{0};
    uint32_t glyphIndex = 0;  // in the font, for kerning
    bool replaced = false;    // the font lacks the code point: this is the replacement glyph
};

class GlyphAtlas {
public:
    static constexpr int Side = 2048;

    // Loads the interface fonts (see FindInterfaceFont); null with the reason in `error`.
    static std::unique_ptr<GlyphAtlas> Create(std::string& error);
    // From explicit files (tests, other fonts).
    static std::unique_ptr<GlyphAtlas> Create(const std::filesystem::path& regular,
                                              const std::filesystem::path& bold,
                                              std::string& error);

    // `pixelSize` > 0; the glyph's metrics are scaled to it exactly.
    AtlasGlyph Glyph(FontStyle style, float pixelSize, char32_t codePoint);
    float Kerning(FontStyle style, float pixelSize, const AtlasGlyph& left,
                  const AtlasGlyph& right);
    LineMetrics Metrics(FontStyle style, float pixelSize);

    // Side x Side coverage, top row first; Dirty() after glyphs were added, until MarkClean().
    const std::vector<uint8_t>& Pixels() const { return _pixels; }
    bool Dirty() const { return _dirty; }
    void MarkClean() { _dirty = false; }
    int GlyphCount() const { return int(_glyphs.size()); }
    // Times the atlas filled up and was cleared.
    int Resets() const { return _resets; }

private:
    struct Packed {
        int x = 0, y = 0, width = 0, height = 0, left = 0, top = 0;
        float advance = 0;
        uint32_t glyphIndex = 0;
        bool replaced = false;
    };
    GlyphAtlas() = default;
    static int SizeStep(float pixelSize);
    const Packed& Find(FontStyle style, int step, char32_t codePoint);
    bool Place(int width, int height, int& x, int& y);
    void Clear();

    std::unique_ptr<FontFace> _faces[2];
    std::unordered_map<uint64_t, Packed> _glyphs;
    std::vector<uint8_t> _pixels = std::vector<uint8_t>(size_t(Side) * Side, 0);
    int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
    bool _dirty = true;
    int _resets = 0;
};

}  // namespace Engine
