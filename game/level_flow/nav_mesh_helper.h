#pragma once
// A random reachable navigation-mesh point near a position.

#include "engine/math/math.h"

namespace Shadehold::Tools {

class NavMeshHelper {
public:
    // Up to `attempts` times: a candidate at `center` plus a random point of the unit ball
    // times `range` (metres); the nearest mesh point within `searchRadius` metres of it, over
    // all areas, is the result. True with `result` set on the first success; after the last
    // failure (or with no attempts) `result` is the zero vector and the answer false.
    static bool RandomPoint(Engine::Vector3 center, float range, Engine::Vector3& result,
                            float searchRadius, int attempts);
};

}  // namespace Shadehold::Tools
