#pragma once
// A footprint trail: each trail made draws over the ones made before it, by giving its own
// particle effect the next sorting order of a counter all trails share.

#include "engine/core/component.h"

namespace Shadehold::Effects {

class FootprintTrail final : public Engine::Component {
public:
    // The order the last created trail took (0 before any).
    static int RenderOrder() { return _renderOrder; }

    void OnCreate() override;

private:
    static inline int _renderOrder = 0;
};

}  // namespace Shadehold::Effects
