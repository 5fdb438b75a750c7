/*
 * Collects triangles on the CPU and sends them to GL in batches. Create builds the program and
 * vertex layout once; each frame then runs Begin, any mix of SetClip, Triangle and Quad, and End.
 * Vertices pile up in one list until Flush uploads and draws them, which happens when the clip
 * changes or at End. Colours are premultiplied all the way, from the vertices through the shader
 * to the blend function.
 */
#include "engine/graphics/ui_batcher.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/graphics/shader_program.h"

namespace Engine {
namespace {

// Maps pixels to clip space: x = 960 on a screen 1920 wide becomes 0, the centre. The texture
// number travels as a float, so 0.5 is added before truncating to land on the right integer.
constexpr const char* VertexShader = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
layout(location = 3) in float texture;
uniform vec2 screen;
out vec2 vUv;
out vec4 vColor;
flat out int vTexture;
void main() {
    vUv = uv;
    vColor = color;
    vTexture = int(texture + 0.5);
    gl_Position = vec4(position / screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Glyph coverage scales all four channels of a premultiplied colour, so the result stays
// premultiplied like the icon texels.
constexpr const char* FragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in int vTexture;
uniform sampler2D icons;
uniform sampler2D glyphs;
out vec4 colour;
void main() {
    colour = vTexture == 0 ? texture(icons, vUv) * vColor : texture(glyphs, vUv).r * vColor;
}
)";

}  // namespace

// For example (1, 0.5, 0) at alpha 0.5 becomes (0.5, 0.25, 0, 0.5).
Vector4 Premultiplied(Color color) {
    return {color.r * color.a, color.g * color.a, color.b * color.a, color.a};
}

std::unique_ptr<UiBatcher> UiBatcher::Create(std::string& error) {
    std::unique_ptr<UiBatcher> batcher(new UiBatcher());
    batcher->_program = ShaderProgram::Create(VertexShader, FragmentShader, error);
    // Returning early lets the destructor clean up; it skips the GL names that are still 0.
    if (!batcher->_program) return nullptr;
    glGenVertexArrays(1, &batcher->_vao);
    glGenBuffers(1, &batcher->_vbo);
    glBindVertexArray(batcher->_vao);
    glBindBuffer(GL_ARRAY_BUFFER, batcher->_vbo);
    const auto stride = GLsizei(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    // Each pointer call records the buffer bound at that moment into the bound vertex array, so
    // both binds must come first. The indices match the shader's layout locations.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, texture)));
    glBindVertexArray(0);
    batcher->_program->Use();
    // These units must match the ones Begin binds the textures to.
    batcher->_program->Set("icons", 0);
    batcher->_program->Set("glyphs", 1);
    error = TakeGlErrors("interface batcher");
    if (!error.empty()) return nullptr;
    return batcher;
}

UiBatcher::~UiBatcher() {
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_vao) glDeleteVertexArrays(1, &_vao);
}

void UiBatcher::Begin(int width, int height, unsigned iconTexture, unsigned glyphTexture) {
    // At least one pixel, since the vertex shader divides by the screen size.
    _width = std::max(width, 1);
    _height = std::max(height, 1);
    _drawCalls = 0;
    _vertices.clear();
    _clip.reset();
    // The switches are read before any is changed, so that End can put them back.
    _depthWas = glIsEnabled(GL_DEPTH_TEST);
    _cullWas = glIsEnabled(GL_CULL_FACE);
    _blendWas = glIsEnabled(GL_BLEND);
    _scissorWas = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Source factor one, because the colours already carry their alpha; GL_SRC_ALPHA would apply
    // it twice and darken soft edges.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, _width, _height);
    _program->Use();
    _program->Set("screen", Vector2(float(_width), float(_height)));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, iconTexture);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, glyphTexture);
    glActiveTexture(GL_TEXTURE0);
}

void UiBatcher::SetClip(const std::optional<UI::Rect>& clip) {
    if (clip == _clip) return;
    // Queued vertices belong to the old clip, so they must be drawn before it is replaced. An
    // equal clip returns above and keeps the batch going.
    Flush();
    _clip = clip;
}

void UiBatcher::Triangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    _vertices.push_back(a);
    _vertices.push_back(b);
    _vertices.push_back(c);
}

void UiBatcher::Quad(const UiVertex& bl, const UiVertex& tl, const UiVertex& tr,
                     const UiVertex& br) {
    // The two triangles share the bottom-left to top-right diagonal. Winding has no effect, as
    // Begin turns culling off.
    Triangle(bl, tl, tr);
    Triangle(bl, tr, br);
}

void UiBatcher::Flush() {
    if (_vertices.empty()) return;
    // Runs before the bindings below, and before the draw that samples what it uploads.
    if (_beforeFlush) _beforeFlush();
    if (_clip) {
        // Rounded outwards so that partly covered pixels are kept: 10.4 to 20.2 becomes 10 to 21,
        // a width of 11. The scissor box has a bottom-left origin too, so y needs no flip.
        const float x0 = std::floor(_clip->min.x), y0 = std::floor(_clip->min.y);
        const float x1 = std::ceil(_clip->Max().x), y1 = std::ceil(_clip->Max().y);
        if (x1 <= x0 || y1 <= y0) {
            _vertices.clear();  // clipped away entirely
            return;
        }
        glEnable(GL_SCISSOR_TEST);
        glScissor(GLint(x0), GLint(y0), GLsizei(x1 - x0), GLsizei(y1 - y0));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    const size_t bytes = _vertices.size() * sizeof(UiVertex);
    // Grows at least twofold, so that slowly rising vertex counts seldom resize the buffer: from
    // 250, a need of 300 gives 500.
    if (_vertices.size() > _capacity) _capacity = std::max(_vertices.size(), _capacity * 2);
    // Orphaning keeps the driver from waiting on the previous call's vertices.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_capacity * sizeof(UiVertex)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), _vertices.data());
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(_vertices.size()));
    glBindVertexArray(0);
    ++_drawCalls;
    _vertices.clear();
}

void UiBatcher::End() {
    Flush();
    auto restore = [](GLenum cap, bool on) { on ? glEnable(cap) : glDisable(cap); };
    restore(GL_DEPTH_TEST, _depthWas);
    restore(GL_CULL_FACE, _cullWas);
    restore(GL_BLEND, _blendWas);
    restore(GL_SCISSOR_TEST, _scissorWas);
}

}  // namespace Engine
