/*
 * Saves an RGBA picture as a PNG through stb_image_write.
 */
#include "engine/platform/rgba_image.h"

#include <stb/stb_image_write.h>

namespace Engine {

bool WritePng(const RgbaImage& image, const std::filesystem::path& file, std::string& error) {
    // stb reads width * height * 4 bytes without knowing the buffer's size; a 2 by 3 picture must
    // hold exactly 24.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != size_t(image.width) * size_t(image.height) * 4) {
        error = "the picture is empty or its size does not match its pixels";
        return false;
    }
    const std::string name = file.string();
    if (stbi_write_png(name.c_str(), image.width, image.height, 4, image.pixels.data(),
                       image.width * 4) == 0) {
        error = "cannot write " + name;
        return false;
    }
    return true;
}

}  // namespace Engine
