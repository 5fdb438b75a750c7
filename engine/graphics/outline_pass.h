#pragma once
// Graphics-internal: outlines as hulls. Each outlined mesh is drawn again with only its back
// faces, every vertex pushed out from the mesh's centre by the outline's width in pixels,
// in one flat colour; the object's own front faces hide the inside, so a rim of that width
// shows around it. Needs a current GL context.

#include <memory>
#include <string>

#include "engine/graphics/scene_meshes.h"
#include "engine/graphics/shader_program.h"
#include "engine/math/color.h"

namespace Engine::Detail {

class OutlinePass {
public:
    static std::unique_ptr<OutlinePass> Create(std::string& error);

    void Begin(const Matrix4& viewProjection, int width, int height);
    void Draw(const MeshBuffers& mesh, const Matrix4& model, Color color, float pixels);
    void End();

private:
    explicit OutlinePass(std::unique_ptr<ShaderProgram> program) : _program(std::move(program)) {}

    std::unique_ptr<ShaderProgram> _program;
};

}  // namespace Engine::Detail
