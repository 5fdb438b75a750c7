/*
 * Draws a mesh's enlarged back faces in a flat colour. Begin selects the program and sets what the
 * whole batch shares, Draw adds one mesh at a time, and End puts culling back, so Draw belongs
 * between the two.
 */
#include "engine/graphics/outline_pass.h"

#include <epoxy/gl.h>

namespace Engine::Detail {
namespace {

// The offset is multiplied by clip.w so the later perspective divide cancels it and the width
// holds at any depth. A corner 30 pixels across and 10 up from the centre, with width 3, moves by
// (3, 1).
constexpr const char* VertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform vec2 uPixelToClip;
uniform float uWidth;
void main() {
    vec4 clip = uViewProjection * uModel * vec4(aPosition, 1.0);
    vec4 centre = uViewProjection * uModel * vec4(0.0, 0.0, 0.0, 1.0);
    // Away from the mesh's centre on screen, measured in pixels and scaled so the larger
    // side moves the full width: flat-faced boxes have no shared normals to spread their
    // corners, so the hull grows from the middle and a box's edges all move out by the width.
    vec2 pixels = (clip.xy / clip.w - centre.xy / max(centre.w, 1e-4)) / uPixelToClip;
    float larger = max(abs(pixels.x), abs(pixels.y));
    vec2 direction = larger > 1e-6 ? pixels / larger : vec2(0.0);
    clip.xy += direction * uPixelToClip * uWidth * clip.w;
    gl_Position = clip;
}
)";

constexpr const char* FragmentSource = R"(#version 330 core
uniform vec4 uColor;
out vec4 outColor;
void main() { outColor = uColor; }
)";

}  // namespace

std::unique_ptr<OutlinePass> OutlinePass::Create(std::string& error) {
    auto program = ShaderProgram::Create(VertexSource, FragmentSource, error);
    if (!program) return nullptr;
    return std::unique_ptr<OutlinePass>(new OutlinePass(std::move(program)));
}

void OutlinePass::Begin(const Matrix4& viewProjection, int width, int height) {
    _program->Use();
    _program->Set("uViewProjection", viewProjection);
    // Clip space spans 2 units across the viewport, so at 800 wide a pixel is 0.0025.
    _program->Set("uPixelToClip", Vector2(2.0f / float(width), 2.0f / float(height)));
    // This matters only while GL_CULL_FACE is enabled, which is left to the caller.
    glCullFace(GL_FRONT);
}

void OutlinePass::Draw(const MeshBuffers& mesh, const Matrix4& model, Color color, float pixels) {
    _program->Set("uModel", model);
    _program->Set("uColor", Vector4(color.r, color.g, color.b, 1));
    _program->Set("uWidth", pixels);
    glBindVertexArray(mesh.vertexArray);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr);
}

void OutlinePass::End() {
    glCullFace(GL_BACK);
}

}  // namespace Engine::Detail
