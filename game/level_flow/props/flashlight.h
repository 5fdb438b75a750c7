#pragma once
// The flashlight in the survivor's hand: Play switches the light and its visible beam on for
// the authored duration of real time (the game's time scale does not stretch it), then Stop
// switches them off and calls the stop callback.

#include <functional>

#include "engine/core/component.h"
#include "engine/tween/tween.h"

namespace Engine {
class Light;
}

namespace Shadehold::Props {

struct FlashlightDef {
    float duration = 2;  // seconds of real time
    Engine::Light* light = nullptr;
    Engine::GameObject* lightRay = nullptr;  // the visible beam
};

class Flashlight final : public Engine::Component {
public:
    explicit Flashlight(FlashlightDef def = {});

    void Play(std::function<void()> onStopped);
    void Stop();
    bool IsShining() const { return _stopCall.IsActive(); }

    void OnCreate() override;
    void OnDestroy() override { _stopCall.Kill(); }

private:
    void SetShining(bool shining);

    float _duration;
    Engine::Ref<Engine::Light> _light;
    Engine::Ref<Engine::GameObject> _lightRay;
    std::function<void()> _onStopped;
    Engine::Tweening::Tween _stopCall;
};

}  // namespace Shadehold::Props
