#pragma once
// UTF-8 to code points for drawing text. A malformed sequence (a stray continuation byte, a
// truncated or overlong sequence, a surrogate, a value past U+10FFFF) becomes one U+FFFD,
// and decoding goes on with the next byte: a bad name never stops a label from drawing.

#include <string>
#include <string_view>

namespace Engine {

inline constexpr char32_t ReplacementCharacter = U'\uFFFD';

std::u32string DecodeUtf8(std::string_view text);

}  // namespace Engine
