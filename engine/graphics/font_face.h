#pragma once
// One FreeType font file: glyphs rendered to 8-bit coverage at a pixel size, kerning and line
// metrics. FreeType stays behind this header.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// A glyph's picture and placement at one pixel size; pixels, y up from the baseline.
struct RenderedGlyph {
    int width = 0, height = 0;  // of the bitmap
    int left = 0, top = 0;      // bitmap's left edge from the pen, top edge above the baseline
    float advance = 0;          // pen movement after the glyph
    std::vector<uint8_t> coverage{};  // width * height, top row first
};

struct LineMetrics {
    float ascender = 0;    // above the baseline
    float descender = 0;   // below it, as a positive length
    float lineHeight = 0;  // baseline to baseline
};

class FontFace {
public:
    // Null with the reason in `error` when the file is missing or not a font.
    static std::unique_ptr<FontFace> Create(const std::filesystem::path& file, std::string& error);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // 0 when the font has no glyph for `codePoint`.
    uint32_t GlyphIndex(char32_t codePoint) const;
    // False when FreeType cannot render it (the glyph is then left empty).
    bool Render(uint32_t glyphIndex, int pixelSize, RenderedGlyph& out);
    // Extra pen movement between two glyphs (usually ≤ 0), pixels.
    float Kerning(uint32_t left, uint32_t right, int pixelSize);
    LineMetrics Metrics(int pixelSize);

private:
    FontFace() = default;
    void SetSize(int pixelSize);

    void* _library = nullptr;  // FT_Library
    void* _face = nullptr;     // FT_Face
    int _size = 0;
};

// The family the interface is drawn in (Debian package fonts-dejavu-core).
inline constexpr const char* InterfaceFontFamily = "DejaVu Sans";

// The interface's font files: regular and bold. DejaVuSans.ttf / DejaVuSans-Bold.ttf in the
// folder named by the SHADEHOLD_FONT_DIR setting (environment) when it holds them, else the
// file fontconfig matches to InterfaceFontFamily (its nearest installed family when DejaVu is
// missing). Empty when neither gives a file.
std::filesystem::path FindInterfaceFont(bool bold);

// The scalable font file fontconfig matches best to `family` in that weight; empty when it
// knows no font at all.
std::filesystem::path MatchFont(const char* family, bool bold);

}  // namespace Engine
