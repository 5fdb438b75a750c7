/*
 * Checks a picture, encodes it to PNG bytes in memory and only then opens the file, so a picture
 * that cannot be encoded leaves an existing file untouched.
 */
#include "engine/platform/rgba_image.h"

#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace Engine {

bool WritePng(const RgbaImage& image, const std::filesystem::path& file, std::string& error) {
    // The encoder trusts the sizes it is given, so a short buffer would be read past its end. A 2
    // x 3 picture needs 24 bytes; widening before multiplying keeps large sizes from overflowing
    // int.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != size_t(image.width) * size_t(image.height) * 4) {
        error = "the picture is empty or its size does not match its pixels";
        return false;
    }
    // Encoded in memory, then written with every step checked: stb's own file writer does
    // not notice a full disk or a full device.
    std::vector<unsigned char> png;
    // Captures nothing so that it converts to stb's plain function pointer; the vector arrives
    // through `context`.
    const auto append = [](void* context, void* data, int size) {
        auto& bytes = *static_cast<std::vector<unsigned char>*>(context);
        const auto* chunk = static_cast<const unsigned char*>(data);
        bytes.insert(bytes.end(), chunk, chunk + size);
    };
    const int encoded = stbi_write_png_to_func(append, &png, image.width, image.height, 4,
                                               image.pixels.data(), image.width * 4);
    const std::string name = file.string();
    if (encoded == 0 || png.empty()) {
        error = "cannot encode the picture for " + name;
        return false;
    }
    std::FILE* out = std::fopen(name.c_str(), "wb");
    if (!out) {
        error = "cannot write '" + name + "': " + std::strerror(errno);
        return false;
    }
    // fwrite may only fill the stream's buffer, so the flush brings out errors from the actual
    // write.
    const bool written = std::fwrite(png.data(), 1, png.size(), out) == png.size() &&
                         std::fflush(out) == 0;
    // Saved now because fclose, which must run even after a failed write, can change errno.
    const int writeErrno = errno;
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        error = "cannot write '" + name + "': " + std::strerror(written ? errno : writeErrno);
        return false;
    }
    return true;
}

}  // namespace Engine
