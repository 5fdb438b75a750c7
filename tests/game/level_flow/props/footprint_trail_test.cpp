/*
 * Checks that each new footprint trail gives its particle system a sorting order one above the
 * trail before, using a count the trails share.
 */
#include "game/level_flow/props/footprint_trail.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/effects/particle_system.h"

namespace Shadehold::Effects {
namespace {

TEST(FootprintTrail, EachTrailDrawsOverTheTrailsMadeBeforeIt) {
    Engine::Runtime runtime;
    std::vector<Engine::ParticleSystem*> trails;
    for (int i = 0; i < 3; ++i) {
        Engine::GameObject& object = Engine::GameObject::Create("Footprints");
        // The particle system goes on before the trail, which sets its order without a frame being
        // run.
        trails.push_back(&object.AddComponent<Engine::ParticleSystem>());
        object.AddComponent<FootprintTrail>();
    }
    EXPECT_EQ(trails[2]->SortingOrder(), FootprintTrail::RenderOrder());
    EXPECT_EQ(trails[1]->SortingOrder(), trails[0]->SortingOrder() + 1);
    EXPECT_EQ(trails[2]->SortingOrder(), trails[1]->SortingOrder() + 1);
    EXPECT_GT(trails[0]->SortingOrder(), 0);
}

}  // namespace
}  // namespace Shadehold::Effects
