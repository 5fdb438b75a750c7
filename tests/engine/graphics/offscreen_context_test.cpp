/*
 * Checks the offscreen context, shader building and PNG writing against pixels and messages that
 * can be worked out by hand. The drawing tests share one context, fetched at their start at the
 * size they need, so GL state changed by one test has to be put back for the next.
 */
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/graphics/shader_program.h"
#include "gl_test_context.h"
#include "tests/engine/storage/temp_folder.h"

namespace {

TEST(OffscreenGlContext, ReadsBackTopRowFirst) {
    auto* context = GlTest::Context(8, 4);
    ASSERT_NE(context, nullptr);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Red over the bottom row only: GL's row 0 is the picture's last row.
    glEnable(GL_SCISSOR_TEST);
    // The scissor box limits glClear too, so the second clear paints one row. It is switched off
    // again because the context outlives this test.
    glScissor(0, 0, 8, 1);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    const Engine::RgbaImage image = context->ReadPixels();
    ASSERT_EQ(image.width, 8);
    ASSERT_EQ(image.height, 4);
    EXPECT_EQ(image.PixelAt(3, 0)[2], 255);  // top: blue
    EXPECT_EQ(image.PixelAt(3, 0)[0], 0);
    EXPECT_EQ(image.PixelAt(3, 3)[0], 255);  // bottom: red
    EXPECT_EQ(Engine::TakeGlErrors("read back"), "");
}

TEST(OffscreenGlContext, ResizeKeepsDrawing) {
    auto* context = GlTest::Context(16, 16);
    ASSERT_NE(context, nullptr);
    context->Resize(0, 3);  // clamped to 1 x 3
    EXPECT_EQ(context->Width(), 1);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const Engine::RgbaImage image = context->ReadPixels();
    // One by three pixels at four bytes each, 12 bytes with no row padding.
    ASSERT_EQ(image.pixels.size(), 1u * 3u * 4u);
    EXPECT_EQ(image.PixelAt(0, 2)[1], 255);
}

TEST(ShaderProgram, BuildsAndReportsCompileErrors) {
    ASSERT_NE(GlTest::Context(), nullptr);
    std::string error;
    // The vertex shader has to use scale, since a linker may drop an unused uniform and its
    // location would then be -1.
    auto good = Engine::ShaderProgram::Create(
        "#version 330 core\nuniform float scale; layout(location=0) in vec2 p;"
        "void main(){gl_Position=vec4(p*scale,0,1);}",
        "#version 330 core\nout vec4 c; void main(){c=vec4(1);}", error);
    ASSERT_NE(good, nullptr) << error;
    EXPECT_GE(good->Uniform("scale"), 0);
    EXPECT_EQ(good->Uniform("absent"), -1);

    // The fragment source is valid, so the message must name the vertex stage.
    auto bad = Engine::ShaderProgram::Create("#version 330 core\nvoid main(){ nonsense; }",
                                             "#version 330 core\nvoid main(){}", error);
    EXPECT_EQ(bad, nullptr);
    EXPECT_NE(error.find("vertex shader"), std::string::npos) << error;
    EXPECT_EQ(Engine::TakeGlErrors("shaders"), "");
}

TEST(RgbaImage, WritesPngAndRefusesAMismatchedPicture) {
    const TempFolder folder;
    const auto file = folder.Path() / "picture.png";
    Engine::RgbaImage image{.width = 2, .height = 2, .pixels = std::vector<uint8_t>(16, 200)};
    std::string error;
    ASSERT_TRUE(Engine::WritePng(image, file, error)) << error;
    std::ifstream in(file, std::ios::binary);
    char signature[8] = {};
    in.read(signature, 8);
    // The first byte of a PNG signature is not a letter; the name follows in bytes 1 to 3.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");

    // Leaves 15 bytes where 2 * 2 * 4 = 16 are needed.
    image.pixels.pop_back();
    EXPECT_FALSE(Engine::WritePng(image, file, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
