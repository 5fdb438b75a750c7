/*
 * Rebuilds a triangle list on the CPU for each Draw and sends it in one call. Systems are filtered
 * and sorted, then each one's particles are ordered by depth and expanded into squares, so the
 * vertex order is the blending order across the whole batch. The scratch vectors are members that
 * are refilled, which keeps their capacity. Blending and depth state are not set here and have to
 * be in place before Draw.
 */
#include "engine/graphics/particle_billboards.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "engine/effects/particle_system.h"

namespace Engine::Detail {
namespace {

constexpr const char* VertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    vWorld = aPosition;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Corner length is 0 in the middle and 1 at the midpoint of a side: opacity is full up to 0.5,
// half at 0.75 and gone at 1, so the square's corners, at about 1.41, are discarded.
constexpr const char* FragmentSource = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 outColor;
void main() {
    float edge = 1.0 - smoothstep(0.5, 1.0, length(vCorner));
    if (edge <= 0.0) discard;
    float fog = exp(-uFogDensity * distance(vWorld, uCameraPosition));
    outColor = vec4(mix(uFogColor, vColor.rgb, fog), vColor.a * edge);
}
)";

}  // namespace

std::unique_ptr<ParticleBillboards> ParticleBillboards::Create(std::string& error) {
    auto program = ShaderProgram::Create(VertexSource, FragmentSource, error);
    if (!program) return nullptr;
    return std::unique_ptr<ParticleBillboards>(new ParticleBillboards(std::move(program)));
}

ParticleBillboards::ParticleBillboards(std::unique_ptr<ShaderProgram> program)
    : _program(std::move(program)) {
    glGenVertexArrays(1, &_vertexArray);
    glGenBuffers(1, &_vertexBuffer);
    glBindVertexArray(_vertexArray);
    // glVertexAttribPointer records the buffer bound at that moment, so this bind has to come
    // before the attribute calls.
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, corner)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
}

ParticleBillboards::~ParticleBillboards() {
    glDeleteVertexArrays(1, &_vertexArray);
    glDeleteBuffers(1, &_vertexBuffer);
}

void ParticleBillboards::Draw(std::span<ParticleSystem* const> systems, const FrameUniforms& frame,
                              Vector3 right, Vector3 up, Vector3 forward) {
    _systems.assign(systems.begin(), systems.end());
    std::erase_if(_systems,
                  [](const ParticleSystem* system) { return system->ParticleCount() == 0; });
    if (_systems.empty()) return;
    // Stable, so systems with equal order keep the order the caller gave.
    std::stable_sort(_systems.begin(), _systems.end(), [](const auto* a, const auto* b) {
        return a->SortingOrder() < b->SortingOrder();
    });
    _vertices.clear();
    // Two triangles sharing a diagonal; without an index buffer, a particle takes six vertices.
    constexpr Vector2 Corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const ParticleSystem* system : _systems) {
        const auto particles = system->Particles();
        _order.clear();
        // Depth is the offset along the view direction rather than the straight distance, paired
        // with the index so the particles themselves stay put.
        for (int i = 0; i < int(particles.size()); ++i)
            _order.push_back(
                {glm::dot(particles[size_t(i)].position - frame.cameraPosition, forward), i});
        // Farther particles go first because blending lays later ones on top.
        std::sort(_order.begin(), _order.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& [depth, index] : _order) {
            // Zero or less is level with the camera or behind it.
            if (depth <= 0) continue;
            const Particle& particle = particles[size_t(index)];
            // Corners are -1 or 1, so a size of 0.4 gives offsets of 0.2 and a square 0.4 wide.
            const float half = particle.size * 0.5f;
            const Vector4 color(particle.color.r, particle.color.g, particle.color.b,
                                particle.color.a);
            for (Vector2 corner : Corners) {
                _vertices.push_back(
                    {particle.position + (right * corner.x + up * corner.y) * half, corner, color});
            }
        }
    }
    // Still possible here when the particles are all behind the camera.
    if (_vertices.empty()) return;
    _program->Use();
    _program->Set("uViewProjection", frame.viewProjection);
    _program->Set("uCameraPosition", frame.cameraPosition);
    _program->Set("uFogColor", Vector3(frame.fogColor.r, frame.fogColor.g, frame.fogColor.b));
    _program->Set("uFogDensity", frame.fogDensity);
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    // Allocates new storage for each draw, so the buffer fits whatever count there is.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_vertices.size() * sizeof(Vertex)), _vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(_vertices.size()));
    glBindVertexArray(0);
}

}  // namespace Engine::Detail
