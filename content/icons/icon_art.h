#pragma once
// The pictures of every sprite the interface names, painted in code: a table of name, size,
// nine-slice border and painter. Registering paints them into the runtime's IconLibrary and
// registers each as a sprite of that size, so the pages' sprite names draw as icons.
//
// Inline text icons: a label's <sprite=N> is the sprite "<sheet>/N" of its sprite sheet
// (Text::GlyphSpriteName); the default sheet "icons" holds the coin at index 0 (amounts of
// coins) and the key at index 1.

#include <string_view>
#include <vector>

#include "engine/graphics/icon_library.h"
#include "engine/math/math.h"

namespace Shadehold::Content::Icons {

struct IconArt {
    std::string_view name;
    Engine::Vector2 size;  // pixels painted (and the sprite's size)
    Engine::IconPainter paint;
    Engine::Vector4 border{0};  // nine-slice insets for panels and buttons
};

// Every painted icon, one entry per name.
const std::vector<IconArt>& IconTable();

// The inline icons of the default sprite sheet: sheet name "icons/N" → picture.
// The inline-icon sheet of texts whose "<sprite=0>" is the key (the keys status); the default
// sheet's first icon is the coin.
inline constexpr const char* KeysSpriteSheet = "keys";
// The sheet of the framework score's counter, whose "<sprite=0>" is its star (not the coin).
inline constexpr const char* ScoreSpriteSheet = "score";

struct InlineIcon {
    std::string_view spriteName;
    std::string_view picture;
};
const std::vector<InlineIcon>& InlineIcons();

// Paints the table into the current runtime's IconLibrary and registers every sprite (the
// inline ones too) in its SpriteRegistry. Running it again repaints and keeps the sprite ids.
void RegisterIconArt();

}  // namespace Shadehold::Content::Icons
