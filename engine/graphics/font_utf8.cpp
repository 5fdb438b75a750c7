/*
 * Decodes UTF-8 in one pass: the lead byte gives the length, the continuation bytes add six bits
 * each, and the result is checked before it is accepted.
 */
#include "engine/graphics/font_utf8.h"

#include <cstdint>

namespace Engine {

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    // Each code point uses at least one byte, so the byte count is enough room.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = uint8_t(text[i]);
        int length = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 0;
        if (length == 1) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // E2 82 AC starts as 2, becomes 0x82 and then 0x20AC, the euro sign.
        char32_t value = length == 2 ? lead & 0x1Fu : length == 3 ? lead & 0x0Fu : lead & 0x07u;
        bool valid = length != 0 && i + size_t(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = uint8_t(text[i + size_t(k)]);
            if ((next & 0xC0) != 0x80) valid = false;
            value = (value << 6) | (next & 0x3Fu);
        }
        // Indexed by length, the least value that needs it: C0 80 decodes to 0, below 0x80, and is
        // rejected as overlong.
        static constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (valid && (value < Smallest[length] || value > 0x10FFFF ||
                      (value >= 0xD800 && value <= 0xDFFF))) {
            valid = false;
        }
        if (!valid) {
            out.push_back(ReplacementCharacter);
            // Skips one byte only, so in E2 41 the "A" survives.
            ++i;
            continue;
        }
        out.push_back(value);
        i += size_t(length);
    }
    return out;
}

}  // namespace Engine
