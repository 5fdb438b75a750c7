// Writes the game's icon as PNG files in the sizes desktops ask for, laid out as the icon
// theme wants them: OUT/<N>x<N>/apps/shadehold.png. Run by the build; the install copies
// the result, so no picture is kept in the source tree.
//
//     shadehold_icon_tool OUT SIZE...

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "content/icons/icon_art.h"
#include "engine/graphics/icon_painter.h"
#include "engine/platform/rgba_image.h"

namespace {

using Shadehold::Content::Icons::IconArt;

// The hunter's hooded face, the game's emblem, on a dark tile.
void PaintGameIcon(Engine::IconCanvas& canvas, const IconArt& face) {
    canvas.RoundedRect(
        {0.02f, 0.02f}, {0.98f, 0.98f}, 0.18f,
        Engine::Brush(Engine::Color{0.02f, 0.02f, 0.03f, 1}, Engine::Color{0.12f, 0.1f, 0.12f, 1}));
    face.paint(canvas);
}

const IconArt* FindArt(std::string_view name) {
    for (const IconArt& art : Shadehold::Content::Icons::IconTable()) {
        if (art.name == name) return &art;
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUT SIZE...\n", argv[0]);
        return 2;
    }
    const IconArt* face = FindArt("hunter_icon");
    if (!face) {
        std::fprintf(stderr, "%s: the icon table has no hunter_icon\n", argv[0]);
        return 1;
    }
    const std::filesystem::path out = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string_view text = argv[i];
        int size = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
        if (ec != std::errc() || end != text.data() + text.size() || size < 1 || size > 1024) {
            std::fprintf(stderr, "%s: not an icon size: %s\n", argv[0], argv[i]);
            return 2;
        }
        Engine::IconCanvas canvas(size, size);
        PaintGameIcon(canvas, *face);
        const std::string side = std::to_string(size);
        const std::filesystem::path folder = out / (side + "x" + side) / "apps";
        std::error_code failed;
        std::filesystem::create_directories(folder, failed);
        std::string error;
        if (failed || !Engine::WritePng(canvas.ToImage(), folder / "shadehold.png", error)) {
            std::fprintf(stderr, "%s: %s\n", argv[0],
                         failed ? failed.message().c_str() : error.c_str());
            return 1;
        }
    }
    return 0;
}
