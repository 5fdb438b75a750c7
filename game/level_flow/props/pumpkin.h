#pragma once
// A pumpkin whose eyes light up: FireEyes fades the eyes' material (its own copy of the
// renderer's material at the authored index) from clear to opaque over a quarter second.

#include <memory>

#include "engine/core/component.h"

namespace Engine {
struct Material;
class Renderer;
}  // namespace Engine

namespace Shadehold::Props {

struct PumpkinDef {
    Engine::Renderer* renderer = nullptr;
    int materialIndex = 0;  // the eyes' material slot
};

class Pumpkin final : public Engine::Component {
public:
    static constexpr float FireDuration = 0.25f;  // seconds

    explicit Pumpkin(PumpkinDef def = {});

    // The eyes' own material; null before creation or without one.
    const std::shared_ptr<Engine::Material>& EyesMaterial() const { return _material; }

    void FireEyes();

    void OnCreate() override;
    void OnDestroy() override;

private:
    Engine::Ref<Engine::Renderer> _renderer;
    int _materialIndex;
    std::shared_ptr<Engine::Material> _material;
};

}  // namespace Shadehold::Props
