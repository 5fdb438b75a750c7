#pragma once
// A footprint trail: each trail made draws over the ones made before it, by giving its own
// particle effect the next sorting order of a counter all trails share. The prints are pale
// and last long enough to follow: a hunter new to the game finds a survivor by its trail.

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace Shadehold::Effects {

class FootprintTrail final : public Engine::Component {
public:
    // Seconds a print stays; the trail's rate keeps it within the effect's particle budget.
    static constexpr float PrintLifetime = 7;
    static constexpr float PrintSize = 0.28f;  // metres
    static constexpr Engine::Color PrintColor{0.8f, 0.88f, 1, 0.9f};

    // The order the last created trail took (0 before any).
    static int RenderOrder() { return _renderOrder; }
    void OnCreate() override;

private:
    static inline int _renderOrder = 0;
};

}  // namespace Shadehold::Effects
