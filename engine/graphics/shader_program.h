#pragma once
// A linked OpenGL shader program made from vertex and fragment source, with its uniforms
// looked up by name once. Needs a current OpenGL 3.3 core context.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/math/math.h"

namespace Engine {

class ShaderProgram {
public:
    // Null with the compiler's or linker's log in `error` when the sources do not build.
    static std::unique_ptr<ShaderProgram> Create(std::string_view vertexSource,
                                                 std::string_view fragmentSource,
                                                 std::string& error);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void Use() const;
    unsigned Id() const { return _program; }
    // -1 for a name the program does not use (the driver may drop unused uniforms).
    int Uniform(std::string_view name);

    void Set(std::string_view name, int value);
    void Set(std::string_view name, float value);
    void Set(std::string_view name, const Vector2& value);
    void Set(std::string_view name, const Vector3& value);
    void Set(std::string_view name, const Vector4& value);
    void Set(std::string_view name, const Matrix4& value);

private:
    explicit ShaderProgram(unsigned program) : _program(program) {}

    unsigned _program = 0;
    std::unordered_map<std::string, int> _uniforms;
};

// The pending OpenGL errors, as "GL_INVALID_ENUM, ..." after `where: `; empty when none.
// Clears them.
std::string TakeGlErrors(std::string_view where);

}  // namespace Engine
