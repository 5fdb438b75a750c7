// Every sprite the pages name has a picture painted in code, and every picture shows something.

#include "content/icons/icon_art.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/graphics/icon_library.h"
#include "engine/ui/sprite_registry.h"
#include "tests/content/icons/page_sprites.h"

namespace {

using namespace Shadehold;

// The tests follow the painted icons from both ends: from the sprite names found on the pages,
// through the sprite registry, to an image in the icon library, and from the icon table to the
// pixels of each image. The run is a member, so it is built before the constructor's body
// registers the art, and both are ready when a test starts.
class IconArtTest : public testing::Test {
protected:
    IconArtTest() { Content::Icons::RegisterIconArt(); }
    GameTest::Run _run{11};
};

TEST_F(IconArtTest, EverySpriteThePagesNameIsRegisteredWithAPicture) {
    const std::set<std::string> names = PageSprites::Collect(_run);
    // With few or no names collected the loop below would pass without checking much, so a minimum
    // and some known names are required first.
    ASSERT_GT(names.size(), 25u) << "the walk reached the pages";
    for (const char* expected : {"coin", "key", "skull", "crown", "survivor_icon", "hunter_icon",
                                 "status_cross", "joystick_ring", "blood_screen", "row_player",
                                 "power_up_speed", "level_icon_manor", "icons/0"}) {
        EXPECT_TRUE(names.count(expected)) << expected << " not found on the pages";
    }
    Engine::UI::SpriteRegistry& sprites = Engine::UI::SpriteRegistry::Get();
    const Engine::IconLibrary& library = Engine::IconLibrary::Get();
    for (const std::string& name : names) {
        ASSERT_TRUE(sprites.Contains(name)) << name << " has no painter";
        const Engine::UI::SpriteInfo* sprite = sprites.Find(name);
        // The lookup has two steps: the sprite's name gives a texture name, and that is the
        // library's key. The two can differ, as with the sheet entries that lead to coin and key.
        EXPECT_NE(library.Find(sprite->texture), nullptr) << name;
    }
}

TEST_F(IconArtTest, TheCoinIsTheDefaultSheetsFirstInlineIcon) {
    const std::string sheet = Engine::UI::Text::DefaultSpriteSheet;
    // Inline icons are addressed by their position in the sheet, so swapping the first two would
    // show a key where a text means a coin.
    EXPECT_EQ(Engine::UI::SpriteRegistry::Get().Find(sheet + "/0")->texture, "coin");
    EXPECT_EQ(Engine::UI::SpriteRegistry::Get().Find(sheet + "/1")->texture, "key");
}

TEST_F(IconArtTest, EveryIconIsPaintedAtItsSizeAndShowsSomething) {
    const Engine::IconLibrary& library = Engine::IconLibrary::Get();
    std::set<std::string_view> seen;
    for (const Content::Icons::IconArt& art : Content::Icons::IconTable()) {
        EXPECT_TRUE(seen.insert(art.name).second) << art.name << " twice in the table";
        const Engine::RgbaImage* image = library.Find(art.name);
        ASSERT_NE(image, nullptr) << art.name;
        EXPECT_EQ(image->width, int(art.size.x)) << art.name;
        EXPECT_EQ(image->height, int(art.size.y)) << art.name;
        size_t covered = 0, opaque = 0;
        // A pixel is four bytes with alpha last, so the alphas are at 3, 7, 11 and so on. Values
        // up to 16 count as empty.
        for (size_t i = 3; i < image->pixels.size(); i += 4) {
            covered += image->pixels[i] > 16;
            opaque += image->pixels[i] == 255;
        }
        const size_t area = size_t(image->width) * size_t(image->height);
        // More than a twentieth must be covered: a 64 x 64 icon has 4096 pixels and needs at least
        // 205.
        EXPECT_GT(covered, area / 20) << art.name << " is (nearly) empty";
        // Edges are smoothed: a painted shape has partly covered pixels, not only hard ones.
        EXPECT_LT(opaque, area) << art.name << " is a solid block";
    }
}

}  // namespace
