/*
 * Draws a random float between the two bounds.
 */
#include "game/game_data/min_max_float.h"

#include "engine/core/random.h"

namespace Shadehold::Tools {

float MinMaxFloat::RandomValue() const {
    return Engine::Random::Range(Min, Max);
}

}  // namespace Shadehold::Tools
