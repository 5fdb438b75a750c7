#pragma once
// A footprint trail: each trail made draws over the ones made before it, by giving its own
// particle effect the next sorting order of a counter all trails share. The prints are large
// and pale, so a hunter new to the game sees a survivor's trail in the dark. Only their look
// changes: how many prints come and how long they stay are the effect's own, so a seeded run
// draws the same random numbers as before.

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace Shadehold::Effects {

class FootprintTrail final : public Engine::Component {
public:
    static constexpr float PrintSize = 0.3f;  // metres
    static constexpr Engine::Color PrintColor{0.8f, 0.88f, 1, 0.9f};

    // The order the last created trail took (0 before any).
    static int RenderOrder() { return _renderOrder; }
    void OnCreate() override;

private:
    static inline int _renderOrder = 0;
};

}  // namespace Shadehold::Effects
