/*
 * Builds GL programs for the renderer and feeds them uniforms. Create compiles both stages through
 * Compile, links them, and returns either a usable program or null with a log; GL objects made on
 * a failed path are deleted before it returns. After that the order matters: Use() makes the
 * program current, and the Set overloads then write to whichever program is current, finding the
 * location through the cache in Uniform. TakeGlErrors stands apart and drains the context's error
 * flags.
 */
#include "engine/graphics/shader_program.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace Engine {

namespace {

std::string InfoLog(unsigned object, bool isProgram) {
    int length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminating NUL in the length and reports 0 when there is no log. At least one
    // zeroed byte keeps log.data() a valid empty string in that case.
    std::vector<char> log(size_t(std::max(length, 1)), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    return std::string(log.data());
}

unsigned Compile(GLenum kind, std::string_view source, std::string& error) {
    const unsigned shader = glCreateShader(kind);
    const char* text = source.data();
    // The length goes to GL explicitly because a string_view need not end in a NUL.
    const int length = int(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    int ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader: " + InfoLog(shader, false);
        // The log has to be read before the shader is deleted. The 0 returned next is never a
        // valid shader name, so callers can test it as failure.
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

std::unique_ptr<ShaderProgram> ShaderProgram::Create(std::string_view vertexSource,
                                                     std::string_view fragmentSource,
                                                     std::string& error) {
    const unsigned vertex = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vertex) return nullptr;
    const unsigned fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fragment) {
        glDeleteShader(vertex);
        return nullptr;
    }
    const unsigned program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Deleting an attached shader merely marks it; GL frees it once the program goes. Doing it
    // here covers both the linked and the failed outcome.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    int ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = "link: " + InfoLog(program, true);
        glDeleteProgram(program);
        return nullptr;
    }
    return std::unique_ptr<ShaderProgram>(new ShaderProgram(program));
}

ShaderProgram::~ShaderProgram() {
    glDeleteProgram(_program);
}

void ShaderProgram::Use() const {
    glUseProgram(_program);
}

// Misses are cached as -1 too, so an unused name asks the driver once. A location holds for as
// long as the program is not linked again, and nothing here relinks it.
int ShaderProgram::Uniform(std::string_view name) {
    auto found = _uniforms.find(std::string(name));
    if (found != _uniforms.end()) return found->second;
    const std::string key(name);
    const int location = glGetUniformLocation(_program, key.c_str());
    _uniforms.emplace(key, location);
    return location;
}

// As in the other overloads, this program must already be in use. GL silently ignores location -1,
// so setting an unused name does nothing. Samplers take their texture unit through this overload.
void ShaderProgram::Set(std::string_view name, int value) {
    glUniform1i(Uniform(name), value);
}
void ShaderProgram::Set(std::string_view name, float value) {
    glUniform1f(Uniform(name), value);
}
void ShaderProgram::Set(std::string_view name, const Vector2& value) {
    glUniform2fv(Uniform(name), 1, glm::value_ptr(value));
}
void ShaderProgram::Set(std::string_view name, const Vector3& value) {
    glUniform3fv(Uniform(name), 1, glm::value_ptr(value));
}
void ShaderProgram::Set(std::string_view name, const Vector4& value) {
    glUniform4fv(Uniform(name), 1, glm::value_ptr(value));
}
void ShaderProgram::Set(std::string_view name, const Matrix4& value) {
    // GL_FALSE: glm stores matrices column by column, as GL expects, so no transpose is wanted.
    glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, glm::value_ptr(value));
}

std::string TakeGlErrors(std::string_view where) {
    std::string found;
    // Each glGetError call returns and clears one flag, and several can be pending, hence the
    // loop. Two errors read as "where: GL_INVALID_ENUM, GL_INVALID_VALUE".
    for (GLenum code = glGetError(); code != GL_NO_ERROR; code = glGetError()) {
        const char* name = code == GL_INVALID_ENUM        ? "GL_INVALID_ENUM"
                           : code == GL_INVALID_VALUE     ? "GL_INVALID_VALUE"
                           : code == GL_INVALID_OPERATION ? "GL_INVALID_OPERATION"
                           : code == GL_INVALID_FRAMEBUFFER_OPERATION
                               ? "GL_INVALID_FRAMEBUFFER_OPERATION"
                           : code == GL_OUT_OF_MEMORY ? "GL_OUT_OF_MEMORY"
                                                      : "GL error";
        found += found.empty() ? std::string(where) + ": " : ", ";
        found += name;
    }
    return found;
}

}  // namespace Engine
