/*
 * Paints textures by name and checks their texels statistically rather than against stored
 * pictures: size, spread of brightness, mean and opacity. The checker given for an unknown name
 * serves as the baseline that painted ones must differ from.
 */
#include "engine/graphics/procedural_textures.h"

#include <gtest/gtest.h>

#include <set>

namespace Engine {
namespace {

// Sums red, green and blue, 0 to 765, and leaves alpha out. Coordinates are not checked, so they
// must lie within the image.
int Brightness(const TextureImage& image, int x, int y) {
    const uint8_t* p = &image.rgba[size_t((y * image.size + x) * 4)];
    return p[0] + p[1] + p[2];
}

TEST(ProceduralTextures, TheLevelsSurfacesArePaintedEachInTheirOwnWay) {
    const TextureImage checker = MakeProceduralTexture("not_a_texture");
    EXPECT_FALSE(IsPaintedTexture("not_a_texture"));
    for (const char* name : {"plaster_dark", "wallpaper_old", "floor_boards", "ceiling",
                             "tv_static_off", "brushed_steel"}) {
        EXPECT_TRUE(IsPaintedTexture(name)) << name;
        const TextureImage image = MakeProceduralTexture(name);
        ASSERT_EQ(image.size, ProceduralTextureSize);
        ASSERT_EQ(image.rgba.size(), size_t(image.size * image.size * 4));
        EXPECT_NE(image.rgba, checker.rgba) << name;
        std::set<int> levels;
        long total = 0;
        for (int y = 0; y < image.size; ++y) {
            for (int x = 0; x < image.size; ++x) {
                levels.insert(Brightness(image, x, y));
                total += Brightness(image, x, y);
            }
        }
        // More than two levels rules out a flat fill and a two-tone checker.
        EXPECT_GT(levels.size(), 2u) << name;
        // Dividing by three channels of 255 brings the mean to the range 0 to 1.
        const double mean = double(total) / (image.size * image.size * 3 * 255.0);
        EXPECT_GT(mean, 0.55) << name;  // tints the material rather than darkening it
        EXPECT_LT(mean, 0.95) << name;
    }
}

TEST(ProceduralTextures, AnUnknownNameGetsAnOpaqueChecker) {
    const TextureImage image = MakeProceduralTexture("");
    ASSERT_EQ(image.size, ProceduralTextureSize);
    // Eight texels along one axis change the square; eight along both change it twice and return
    // to the first shade.
    EXPECT_NE(Brightness(image, 0, 0), Brightness(image, 8, 0));
    EXPECT_EQ(Brightness(image, 0, 0), Brightness(image, 8, 8));
    for (size_t alpha = 3; alpha < image.rgba.size(); alpha += 4) ASSERT_EQ(image.rgba[alpha], 255);
}

}  // namespace
}  // namespace Engine
