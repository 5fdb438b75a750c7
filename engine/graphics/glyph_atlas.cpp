/*
 * Turns a style, a pixel size and a code point into the measurements of a textured quad, rendering
 * each glyph once per size step into one shared picture. Glyph rounds the size, Find looks the
 * glyph up or renders it, and Place reserves its room on shelves filled left to right, then
 * downwards. Measurements are scaled from the step to the wanted size on the way out. A full
 * picture is wiped whole, so texture coordinates handed out before a change in Resets() no longer
 * point at their glyphs.
 */
#include "engine/graphics/glyph_atlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/graphics/font_utf8.h"

namespace Engine {
namespace {

constexpr int Padding = 1;  // empty texels around each glyph so filtering never bleeds

// Style, step and code point take separate bit ranges, so no two glyphs share a key: bold (1),
// step 18, 'A' gives 0x0100001200000041.
uint64_t Key(FontStyle style, int step, char32_t codePoint) {
    return (uint64_t(style) << 56) | (uint64_t(step) << 32) | uint64_t(codePoint);
}

}  // namespace

std::unique_ptr<GlyphAtlas> GlyphAtlas::Create(std::string& error) {
    std::filesystem::path regular = FindInterfaceFont(false);
    std::filesystem::path bold = FindInterfaceFont(true);
    if (regular.empty() || bold.empty()) {
        error =
            "interface font missing: fontconfig matches no font to \"DejaVu Sans\" and "
            "SHADEHOLD_FONT_DIR holds no DejaVuSans.ttf and DejaVuSans-Bold.ttf (Debian "
            "packages fontconfig and fonts-dejavu-core)";
        return nullptr;
    }
    return Create(regular, bold, error);
}

std::unique_ptr<GlyphAtlas> GlyphAtlas::Create(const std::filesystem::path& regular,
                                               const std::filesystem::path& bold,
                                               std::string& error) {
    // The constructor is private, out of reach of std::make_unique. The faces must be stored in
    // FontStyle's order, because the enum value indexes them.
    std::unique_ptr<GlyphAtlas> atlas(new GlyphAtlas());
    atlas->_faces[0] = FontFace::Create(regular, error);
    if (!atlas->_faces[0]) return nullptr;
    atlas->_faces[1] = FontFace::Create(bold, error);
    if (!atlas->_faces[1]) return nullptr;
    return atlas;
}

// The coarser ranges round up, so bitmaps there are mostly shrunk: 33 becomes 34, 70 becomes 72
// and 130 becomes 144. Above 256 the step stays at 256 and the bitmap is enlarged.
int GlyphAtlas::SizeStep(float pixelSize) {
    int size = std::max(1, int(std::lround(pixelSize)));
    if (size <= 32) return size;
    if (size <= 64) return (size + 1) / 2 * 2;
    if (size <= 128) return (size + 3) / 4 * 4;
    return std::min(256, (size + 15) / 16 * 16);
}

// Invalidates every Packed reference. The texels are zeroed too, since Place relies on the gaps
// between glyphs being empty.
void GlyphAtlas::Clear() {
    _glyphs.clear();
    std::fill(_pixels.begin(), _pixels.end(), uint8_t(0));
    _shelfX = _shelfY = _shelfHeight = 0;
    _dirty = true;
    ++_resets;
    Log::Warning("glyph atlas full: cleared");
}

// Leaves x and y untouched on failure. Padding goes left of and above each glyph; the next one's
// padding closes the other sides. In an empty atlas a 10 x 12 glyph lands at (1, 1), and its
// neighbour starts at x = 12, leaving column 11 empty.
bool GlyphAtlas::Place(int width, int height, int& x, int& y) {
    if (width + Padding > Side || height + Padding > Side) return false;
    if (_shelfX + width + Padding > Side) {
        _shelfY += _shelfHeight;
        _shelfX = 0;
        _shelfHeight = 0;
    }
    if (_shelfY + height + Padding > Side) return false;
    x = _shelfX + Padding;
    y = _shelfY + Padding;
    _shelfX += width + Padding;
    _shelfHeight = std::max(_shelfHeight, height + Padding);
    return true;
}

// The reference holds until the next Clear, which a later Find may trigger; growth of the map does
// not move its entries.
const GlyphAtlas::Packed& GlyphAtlas::Find(FontStyle style, int step, char32_t codePoint) {
    const uint64_t key = Key(style, step, codePoint);
    if (auto found = _glyphs.find(key); found != _glyphs.end()) return found->second;
    FontFace& face = *_faces[size_t(style)];
    Packed packed;
    packed.glyphIndex = face.GlyphIndex(codePoint);
    // Index 0 counts as absent. The substitute is cached under the code point asked for, so the
    // search runs once for each.
    if (packed.glyphIndex == 0) {
        packed.replaced = true;
        packed.glyphIndex = face.GlyphIndex(ReplacementCharacter);
        if (packed.glyphIndex == 0) packed.glyphIndex = face.GlyphIndex(U'?');
    }
    RenderedGlyph rendered;
    face.Render(packed.glyphIndex, step, rendered);
    packed.width = rendered.width;
    packed.height = rendered.height;
    packed.left = rendered.left;
    packed.top = rendered.top;
    packed.advance = rendered.advance;
    // Blank glyphs, such as a space, take no room but are still cached for their advance.
    if (packed.width > 0 && packed.height > 0) {
        if (!Place(packed.width, packed.height, packed.x, packed.y)) {
            Clear();
            // Fails again only for a glyph larger than the whole atlas; width 0 then skips the
            // copy and keeps the advance.
            if (!Place(packed.width, packed.height, packed.x, packed.y)) packed.width = 0;
        }
        for (int row = 0; row < packed.height && packed.width > 0; ++row) {
            std::memcpy(&_pixels[size_t(packed.y + row) * Side + size_t(packed.x)],
                        &rendered.coverage[size_t(row) * size_t(packed.width)],
                        size_t(packed.width));
        }
        _dirty = true;
    }
    return _glyphs.emplace(key, packed).first->second;
}

AtlasGlyph GlyphAtlas::Glyph(FontStyle style, float pixelSize, char32_t codePoint) {
    const int step = SizeStep(pixelSize);
    const Packed& p = Find(style, step, codePoint);
    const float scale = pixelSize / float(step);
    const float side = float(Side);
    AtlasGlyph glyph;
    // `top` is measured up from the baseline, so top 10 with height 13 puts the bitmap's bottom 3
    // pixels below it.
    glyph.offset = Vector2(float(p.left), float(p.top - p.height)) * scale;
    glyph.size = Vector2(float(p.width), float(p.height)) * scale;
    glyph.advance = p.advance * scale;
    glyph.uvMin = Vector2(float(p.x) / side, float(p.y) / side);
    glyph.uvMax = Vector2(float(p.x + p.width) / side, float(p.y + p.height) / side);
    glyph.glyphIndex = p.glyphIndex;
    glyph.replaced = p.replaced;
    return glyph;
}

float GlyphAtlas::Kerning(FontStyle style, float pixelSize, const AtlasGlyph& left,
                          const AtlasGlyph& right) {
    // Both glyphs must come from `style`, as their indices mean something only within that face.
    const int step = SizeStep(pixelSize);
    return _faces[size_t(style)]->Kerning(left.glyphIndex, right.glyphIndex, step) * pixelSize /
           float(step);
}

LineMetrics GlyphAtlas::Metrics(FontStyle style, float pixelSize) {
    const int step = SizeStep(pixelSize);
    LineMetrics m = _faces[size_t(style)]->Metrics(step);
    const float scale = pixelSize / float(step);
    return LineMetrics{.ascender = m.ascender * scale,
                       .descender = m.descender * scale,
                       .lineHeight = m.lineHeight * scale};
}

}  // namespace Engine
