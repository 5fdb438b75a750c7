#pragma once
// Graphics-internal: the shader every renderer is drawn with. Per pixel: the material colour
// (times its texture, mapped by world position at one repeat a metre), a faint ambient, up to
// MaxLightsPerDraw point and spot lights with a smooth fall-off to 0 at their range, the
// material's emission, then exponential distance fog. Needs a current GL context.

#include <memory>
#include <span>
#include <string>

#include "engine/graphics/shader_program.h"
#include "engine/math/color.h"
#include "engine/math/math.h"

namespace Engine::Detail {

inline constexpr int MaxLightsPerDraw = 4;

struct ShaderLight {
    Vector3 position{0};
    Vector3 color{0};  // times intensity
    float range = 1;   // metres
    Vector3 direction{0, 0, 1};
    bool spot = false;
    // Cosines of a spot's cone edge and of where it reaches full strength.
    float cosOuter = 0, cosInner = 1;
};

struct FrameUniforms {
    Matrix4 viewProjection{1};
    Vector3 cameraPosition{0};
    Color ambient;
    Color fogColor;
    float fogDensity = 0;  // per metre
};

class LitShader {
public:
    static std::unique_ptr<LitShader> Create(std::string& error);

    // Makes the program current and sets what stays for the frame.
    void BeginFrame(const FrameUniforms& frame);
    void SetModel(const Matrix4& model);
    void SetMaterial(Color color, Color emission, bool textured);
    void SetLights(std::span<const ShaderLight> lights);

private:
    explicit LitShader(std::unique_ptr<ShaderProgram> program);

    std::unique_ptr<ShaderProgram> _program;
    int _model, _normalMatrix, _viewProjection, _cameraPosition, _ambient, _fogColor, _fogDensity;
    int _color, _emission, _textured, _texture, _lightCount, _lightPosition, _lightColor,
        _lightRange, _lightDirection, _lightCone;
};

}  // namespace Engine::Detail
