#pragma once
// A lamp that flickers: at random intervals it switches between on (its light enabled, the
// lit material) and off (light disabled, the dark material). It starts on and goes dark on the
// first frame after the clock has passed zero.

#include <memory>

#include "engine/core/component.h"
#include "game/game_data/min_max_float.h"

namespace Engine {
class Light;
struct Material;
class Renderer;
}  // namespace Engine

namespace Shadehold::Effects {

struct BlinkingLampDef {
    Engine::Renderer* lampRenderer = nullptr;
    Tools::MinMaxFloat blinkInterval{.Min = 0.1f, .Max = 1};  // seconds between switches
    std::shared_ptr<Engine::Material> onMaterial{};
    std::shared_ptr<Engine::Material> offMaterial{};
    Engine::Light* light = nullptr;
};

class BlinkingLamp final : public Engine::Component {
public:
    explicit BlinkingLamp(BlinkingLampDef def = {});

    bool LightOn() const { return _lightOn; }

    void OnUpdate() override;

private:
    void Blink();

    Engine::Ref<Engine::Renderer> _lampRenderer;
    Tools::MinMaxFloat _blinkInterval;
    std::shared_ptr<Engine::Material> _onMaterial;
    std::shared_ptr<Engine::Material> _offMaterial;
    Engine::Ref<Engine::Light> _light;
    bool _lightOn = true;
    float _timeToNextBlink = 0;
    float _blinkTime = 0;  // game clock of the last blink
};

}  // namespace Shadehold::Effects
