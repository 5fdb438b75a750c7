/*
 * Opens a font file through FreeType, turns its glyphs and measures into pixel values, and finds
 * the interface font's file on disk. Create hands out a font only once its face is open and
 * scalable, so the other methods use the face without checking it. Render, Kerning and Metrics
 * share the face's one current size, and each sets it before reading sizes, so calls for different
 * sizes can be mixed. FindInterfaceFont falls back to MatchFont when the configured folder lacks
 * the file.
 */
#include "engine/graphics/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <cstring>

namespace Engine {
namespace {

FT_Face Face(void* face) {
    return static_cast<FT_Face>(face);
}

float FromFixed(FT_Pos value) {
    // FreeType gives these measures in 1/64 pixel, so 416 becomes 6.5.
    return float(value) / 64.0f;
}

}  // namespace

std::unique_ptr<FontFace> FontFace::Create(const std::filesystem::path& file, std::string& error) {
    std::unique_ptr<FontFace> font(new FontFace());
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        error = "FreeType could not start";
        return nullptr;
    }
    // Stored at once, so the destructor releases the library on each early return below.
    font->_library = library;
    std::error_code ignored;
    if (file.empty() || !std::filesystem::is_regular_file(file, ignored)) {
        error = "font file not found: '" + file.string() + "'";
        return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), 0, &face) != 0 || !face) {
        error = "not a font FreeType can read: '" + file.string() + "'";
        return nullptr;
    }
    font->_face = face;
    if (!FT_IS_SCALABLE(face)) {
        error = "not a scalable font: '" + file.string() + "'";
        return nullptr;
    }
    return font;
}

FontFace::~FontFace() {
    // The face goes first: closing the library also frees the faces opened from it, and a later
    // FT_Done_Face would touch freed memory.
    if (_face) FT_Done_Face(Face(_face));
    if (_library) FT_Done_FreeType(static_cast<FT_Library>(_library));
}

void FontFace::SetSize(int pixelSize) {
    if (pixelSize == _size) return;
    FT_Set_Pixel_Sizes(Face(_face), 0, FT_UInt(pixelSize));
    _size = pixelSize;
}

uint32_t FontFace::GlyphIndex(char32_t codePoint) const {
    return FT_Get_Char_Index(Face(_face), FT_ULong(codePoint));
}

bool FontFace::Render(uint32_t glyphIndex, int pixelSize, RenderedGlyph& out) {
    out = RenderedGlyph{};
    SetSize(pixelSize);
    FT_Face face = Face(_face);
    if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return false;
    FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    out.advance = FromFixed(slot->advance.x);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    // A glyph with no pixels, such as a space, still succeeds and keeps its advance; a bitmap with
    // rows in another pixel format fails.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return bitmap.rows == 0;
    out.width = int(bitmap.width);
    out.height = int(bitmap.rows);
    out.coverage.resize(size_t(out.width) * size_t(out.height));
    for (int y = 0; y < out.height; ++y) {
        // Rows in FreeType's bitmap lie `pitch` bytes apart, which may exceed the width, while
        // coverage is packed. With width 5 and pitch 8, row 2 is copied from byte 16 to index 10.
        // The copy is needed because the next glyph loaded reuses the slot.
        std::memcpy(&out.coverage[size_t(y) * size_t(out.width)],
                    bitmap.buffer + ptrdiff_t(y) * bitmap.pitch, size_t(out.width));
    }
    return true;
}

float FontFace::Kerning(uint32_t left, uint32_t right, int pixelSize) {
    FT_Face face = Face(_face);
    // Index 0 stands for a missing glyph, which has no kerning pair.
    if (!FT_HAS_KERNING(face) || left == 0 || right == 0) return 0;
    SetSize(pixelSize);
    FT_Vector delta{};
    if (FT_Get_Kerning(face, left, right, FT_KERNING_DEFAULT, &delta) != 0) return 0;
    return FromFixed(delta.x);
}

LineMetrics FontFace::Metrics(int pixelSize) {
    SetSize(pixelSize);
    const FT_Size_Metrics& m = Face(_face)->size->metrics;
    // FreeType's descender is normally negative below the baseline, so -256 becomes a length of 4.
    return LineMetrics{.ascender = FromFixed(m.ascender),
                       .descender = -FromFixed(m.descender),
                       .lineHeight = FromFixed(m.height)};
}

std::filesystem::path FindInterfaceFont(bool bold) {
    const char* name = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    std::error_code ignored;
    if (const char* setting = std::getenv("SHADEHOLD_FONT_DIR"); setting && *setting) {
        std::filesystem::path file = std::filesystem::path(setting) / name;
        if (std::filesystem::is_regular_file(file, ignored)) return file;
    }
    return MatchFont(InterfaceFontFamily, bold);
}

std::filesystem::path MatchFont(const char* family, bool bold) {
    // A configuration of our own, so nothing of fontconfig's stays behind once it is answered.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    std::filesystem::path file;
    FcPattern* wish =
        FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, family, FC_WEIGHT, FcTypeInteger,
                       bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR, FC_SLANT, FcTypeInteger,
                       FC_SLANT_ROMAN, FC_SCALABLE, FcTypeBool, FcTrue, nullptr);
    // Both substitutions must come before FcFontMatch, which expects a pattern already completed
    // by the configuration's rules and the defaults.
    if (wish && FcConfigSubstitute(config, wish, FcMatchPattern)) {
        FcDefaultSubstitute(wish);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, wish, &result)) {
            FcChar8* path = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
                // The string belongs to `match`, so it is copied before the pattern is destroyed.
                file = reinterpret_cast<const char*>(path);
            }
            FcPatternDestroy(match);
        }
    }
    if (wish) FcPatternDestroy(wish);
    FcConfigDestroy(config);
    std::error_code ignored;
    return std::filesystem::is_regular_file(file, ignored) ? file : std::filesystem::path();
}

}  // namespace Engine
