#pragma once
// A closed range of floats, used for randomised prop effects.

namespace Shadehold::Tools {

struct MinMaxFloat {
    float Min = 0;
    float Max = 0;

    // A uniform draw in [Min, Max] from the run's random source (Engine::Random).
    float RandomValue() const;
};

}  // namespace Shadehold::Tools
