/*
 * Tries random candidates around the centre until one lies close enough to the navigation mesh.
 * The result is the mesh point, not the candidate, so it can lie beyond the range: with range 10
 * and search radius 2, up to 12 m from the centre.
 */
#include "game/level_flow/nav_mesh_helper.h"

#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/navigation/nav_mesh.h"

namespace Shadehold::Tools {

bool NavMeshHelper::RandomPoint(Engine::Vector3 center, float range, Engine::Vector3& result,
                                float searchRadius, int attempts) {
    const Engine::NavMesh& mesh = Engine::Runtime::Current().GetService<Engine::NavMesh>();
    for (int i = 0; i < attempts; ++i) {
        const Engine::Vector3 candidate = center + Engine::Random::InsideUnitSphere() * range;
        Engine::NavMeshHit hit;
        if (mesh.SamplePosition(candidate, hit, searchRadius, Engine::AllAreas)) {
            result = hit.position;
            return true;
        }
    }
    result = Engine::Vector3(0);
    return false;
}

}  // namespace Shadehold::Tools
