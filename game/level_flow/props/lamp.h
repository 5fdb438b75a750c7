#pragma once
// A steady lamp: its light takes the authored colour when the lamp is created.

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace Engine {
class Light;
}

namespace Shadehold::Props {

struct LampDef {
    Engine::Color lightColor = Engine::Color::White();
    Engine::Light* light = nullptr;
};

class Lamp final : public Engine::Component {
public:
    explicit Lamp(LampDef def = {}) : _lightColor(def.lightColor), _light(def.light) {}

    void OnCreate() override;

private:
    Engine::Color _lightColor;
    Engine::Ref<Engine::Light> _light;
};

}  // namespace Shadehold::Props
