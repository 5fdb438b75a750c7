/*
 * Feeds one GLSL program from engine structs: creation compiles it, the constructor looks up its
 * uniform locations, and the setters write to them. Those writes go to whichever program is
 * current, so BeginFrame has to come before the other setters, and again after another program has
 * been used. Model, material and lights stay set until replaced, so a draw picks up the last
 * values given.
 */
#include "engine/graphics/lit_shader.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <glm/gtc/type_ptr.hpp>

namespace Engine::Detail {
namespace {

// Texture coordinates drop the axis the normal mostly follows: a floor with normal (0, 1, 0) at x
// = 2.5, z = 1 gets (2.5, -1). The normal is normalised because the matrix may carry scale.
constexpr const char* VertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = normalize(uNormalMatrix * aNormal);
    // Walls, floors and props take their texture from where they stand, so merged boxes of
    // any length keep one repeat per metre.
    vec3 a = abs(vNormal);
    vUv = a.y > a.x && a.y > a.z ? world.xz : (a.x > a.z ? world.zy : world.xy);
    vUv.y = -vUv.y;
    gl_Position = uViewProjection * world;
}
)";

// MAX_LIGHTS has to match MaxLightsPerDraw, since SetLights fills the arrays up to that count.
// Fall-off is the square of 1 - (distance / range) squared, so at half the range a light keeps
// 0.75 * 0.75, about 0.56. The back of a face is lit with its normal turned round. The fog factor
// is 1 at the camera and sinks with distance; alpha is not fogged.
constexpr const char* FragmentSource = R"(#version 330 core
#define MAX_LIGHTS 4
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform bool uTextured;
uniform sampler2D uTexture;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform int uLightCount;
uniform vec3 uLightPosition[MAX_LIGHTS];
uniform vec3 uLightColor[MAX_LIGHTS];
uniform float uLightInverseRangeSquared[MAX_LIGHTS];
uniform vec3 uLightDirection[MAX_LIGHTS];
uniform vec2 uLightCone[MAX_LIGHTS];
out vec4 outColor;
void main() {
    vec3 normal = normalize(gl_FrontFacing ? vNormal : -vNormal);
    vec3 base = uColor.rgb;
    if (uTextured) base *= texture(uTexture, vUv).rgb;
    vec3 light = uAmbient;
    for (int i = 0; i < uLightCount; ++i) {
        vec3 toLight = uLightPosition[i] - vWorld;
        float distanceSquared = dot(toLight, toLight);
        float falloff = max(1.0 - distanceSquared * uLightInverseRangeSquared[i], 0.0);
        vec3 l = toLight * inversesqrt(max(distanceSquared, 1e-8));
        // The cone's edge as a ramp: scale and offset set so a point light reads 1 everywhere.
        float cone = clamp(dot(-l, uLightDirection[i]) * uLightCone[i].x + uLightCone[i].y, 0.0, 1.0);
        cone *= cone;
        // Wrapped diffuse: faces turned a little away still catch some light.
        float diffuse = clamp(dot(normal, l) * 0.8 + 0.2, 0.0, 1.0);
        light += uLightColor[i] * (falloff * falloff * cone * diffuse);
    }
    vec3 lit = base * light + uEmission;
    float fog = exp(-uFogDensity * distance(vWorld, uCameraPosition));
    outColor = vec4(mix(uFogColor, lit, fog), uColor.a);
}
)";

}  // namespace

std::unique_ptr<LitShader> LitShader::Create(std::string& error) {
    auto program = ShaderProgram::Create(VertexSource, FragmentSource, error);
    if (!program) return nullptr;
    return std::unique_ptr<LitShader>(new LitShader(std::move(program)));
}

LitShader::LitShader(std::unique_ptr<ShaderProgram> program) : _program(std::move(program)) {
    ShaderProgram& p = *_program;
    _model = p.Uniform("uModel");
    _normalMatrix = p.Uniform("uNormalMatrix");
    _viewProjection = p.Uniform("uViewProjection");
    _cameraPosition = p.Uniform("uCameraPosition");
    _ambient = p.Uniform("uAmbient");
    _fogColor = p.Uniform("uFogColor");
    _fogDensity = p.Uniform("uFogDensity");
    _color = p.Uniform("uColor");
    _emission = p.Uniform("uEmission");
    _textured = p.Uniform("uTextured");
    _texture = p.Uniform("uTexture");
    _lightCount = p.Uniform("uLightCount");
    // The bare name of an array uniform gives the location of its first element, from which
    // SetLights fills a run.
    _lightPosition = p.Uniform("uLightPosition");
    _lightColor = p.Uniform("uLightColor");
    _lightRange = p.Uniform("uLightInverseRangeSquared");
    _lightDirection = p.Uniform("uLightDirection");
    _lightCone = p.Uniform("uLightCone");
}

void LitShader::BeginFrame(const FrameUniforms& frame) {
    _program->Use();
    glUniformMatrix4fv(_viewProjection, 1, GL_FALSE, glm::value_ptr(frame.viewProjection));
    glUniform3f(_cameraPosition, frame.cameraPosition.x, frame.cameraPosition.y,
                frame.cameraPosition.z);
    glUniform3f(_ambient, frame.ambient.r, frame.ambient.g, frame.ambient.b);
    glUniform3f(_fogColor, frame.fogColor.r, frame.fogColor.g, frame.fogColor.b);
    glUniform1f(_fogDensity, frame.fogDensity);
    // The sampler reads texture unit 0, so a textured draw needs its texture bound there.
    glUniform1i(_texture, 0);
}

void LitShader::SetModel(const Matrix4& model) {
    // The inverse transpose keeps normals square to surfaces under uneven scale: a scale of (2, 1,
    // 1) gives (0.5, 1, 1). The model's 3 x 3 part has to be invertible.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix4fv(_model, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(_normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
}

void LitShader::SetMaterial(Color color, Color emission, bool textured) {
    glUniform4f(_color, color.r, color.g, color.b, color.a);
    glUniform3f(_emission, emission.r, emission.g, emission.b);
    glUniform1i(_textured, textured ? 1 : 0);
}

void LitShader::SetLights(std::span<const ShaderLight> lights) {
    // Lights past the fourth are dropped, so the caller's order decides which ones count.
    const int count = int(std::min<size_t>(lights.size(), MaxLightsPerDraw));
    std::array<Vector3, MaxLightsPerDraw> positions{}, colors{}, directions{};
    std::array<float, MaxLightsPerDraw> ranges{};
    std::array<Vector2, MaxLightsPerDraw> cones{};
    for (int i = 0; i < count; ++i) {
        const ShaderLight& light = lights[size_t(i)];
        positions[size_t(i)] = light.position;
        colors[size_t(i)] = light.color;
        directions[size_t(i)] = light.direction;
        // For a range of 5 this is 0.04, so at distance 5 the shader gets 1 - 25 * 0.04 = 0. The
        // range must not be zero.
        ranges[size_t(i)] = 1.0f / (light.range * light.range);
        // Ramps from 0 at the edge to 1 where the cone reaches full strength.
        const float scale = 1.0f / std::max(light.cosInner - light.cosOuter, 1e-4f);
        // With cosOuter 0.5 and cosInner 0.75 the pair is (4, -2): a cosine of 0.5 gives 0 and
        // 0.75 gives 1. A point light's (0, 1) gives 1 whatever the direction.
        cones[size_t(i)] = light.spot ? Vector2(scale, -light.cosOuter * scale) : Vector2(0, 1);
    }
    glUniform1i(_lightCount, count);
    // The shader's loop then runs zero times, so array values left from an earlier call are not
    // read.
    if (count == 0) return;
    glUniform3fv(_lightPosition, count, glm::value_ptr(positions[0]));
    glUniform3fv(_lightColor, count, glm::value_ptr(colors[0]));
    glUniform3fv(_lightDirection, count, glm::value_ptr(directions[0]));
    glUniform1fv(_lightRange, count, ranges.data());
    glUniform2fv(_lightCone, count, glm::value_ptr(cones[0]));
}

}  // namespace Engine::Detail
