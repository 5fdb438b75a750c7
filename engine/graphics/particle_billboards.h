#pragma once
// Graphics-internal: particles drawn as round, soft, camera-facing squares in each particle's
// colour and size, blended over the scene without writing depth, fogged like the surfaces.
// Systems draw in their sorting order (lower first), each one's particles far to near. Needs
// a current GL context.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/graphics/lit_shader.h"
#include "engine/graphics/shader_program.h"

namespace Engine {
class ParticleSystem;
}

namespace Engine::Detail {

class ParticleBillboards {
public:
    static std::unique_ptr<ParticleBillboards> Create(std::string& error);
    ~ParticleBillboards();
    ParticleBillboards(const ParticleBillboards&) = delete;
    ParticleBillboards& operator=(const ParticleBillboards&) = delete;

    // `right` and `up`: the camera's world axes; `forward` for the depth order.
    void Draw(std::span<ParticleSystem* const> systems, const FrameUniforms& frame, Vector3 right,
              Vector3 up, Vector3 forward);

private:
    struct Vertex {
        Vector3 position;
        Vector2 corner;
        Vector4 color;
    };
    explicit ParticleBillboards(std::unique_ptr<ShaderProgram> program);

    std::unique_ptr<ShaderProgram> _program;
    unsigned _vertexArray = 0, _vertexBuffer = 0;
    std::vector<Vertex> _vertices;  // kept between frames so drawing allocates nothing
    std::vector<std::pair<float, int>> _order;
    std::vector<ParticleSystem*> _systems;
};

}  // namespace Engine::Detail
