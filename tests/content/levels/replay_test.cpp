// A level run headless, frame by frame: wanderers pick random reachable points, plan over
// the navigation mesh and walk there with character controllers. The same seed must replay
// the same run exactly; another seed must not.

#include <gtest/gtest.h>

#include <vector>

#include "content/levels/level_builder.h"
#include "content/levels/level_loader.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/character_controller.h"
#include "game/level_flow/nav_mesh_helper.h"

using namespace Engine;
using namespace Shadehold;

namespace {

// Plans with its agent and moves its body, as the bots' brains will.
class Wanderer : public Component {
public:
    // The Wanderer looks up its controller and agent here, so both must already be on the object.
    // That is why PlayLevel adds the Wanderer last.
    void OnCreate() override {
        _body = GetComponent<CharacterController>();
        _agent = GetComponent<NavMeshAgent>();
        // The agent only plans. The controller alone moves the object, so two movers never write
        // one transform in the same frame.
        _agent->updatePosition = false;
        _agent->updateRotation = false;
    }
    void OnUpdate() override {
        // A new leg starts within half a metre of the last goal. While a path is pending the
        // remaining distance is not consulted. If RandomPoint finds nothing, no destination is set
        // or counted, and the next frame can try again.
        if (!_agent->PathPending() && _agent->RemainingDistance() < 0.5f) {
            Vector3 target;
            if (Tools::NavMeshHelper::RandomPoint(GetTransform().Position(), 8.0f, target, 1.0f,
                                                  10)) {
                _agent->SetDestination(target);
                ++destinations;
            }
        }
        // Move takes a displacement, so the velocity is scaled by the frame time. The steady 2 m/s
        // downward keeps the body pressed to the floor.
        _body->Move((_agent->DesiredVelocity() + Vector3(0, -2, 0)) * Time::DeltaTime());
        // This comes after Move so that the agent continues from where the body really ended up,
        // which may fall short of the planned step when a wall stops it.
        _agent->SetNextPosition(GetTransform().Position());
    }
    int destinations = 0;

private:
    CharacterController* _body = nullptr;
    NavMeshAgent* _agent = nullptr;
};

struct RunTrace {
    // Stored frame by frame: with n wanderers, wanderer b at frame f is sample f * n + b. The
    // distance check in the test relies on this order.
    std::vector<Vector3> positions;  // every wanderer, every frame
    int destinations = 0;
    bool stayedInside = true;
};

RunTrace PlayLevel(uint64_t seed, int frames) {
    Runtime runtime({.seed = seed});
    Content::LevelLoadResult load =
        Content::LoadLevelPlan(Content::ShippedLevelsFolder() / "level_05.json");
    EXPECT_TRUE(load.Ok()) << (load.Ok() ? "" : load.Error().ToString());
    Content::BuiltLevel level = Content::BuildLevel(load.Plan());
    EXPECT_TRUE(level.navMesh.Succeeded());
    Bounds inside = level.map->Bounds();

    std::vector<Wanderer*> wanderers;
    for (const Ref<GameObject>& spawn : level.survivorSpawnPoints) {
        GameObject& bot = GameObject::Create("Bot", &level.charactersParent->GetTransform());
        bot.GetTransform().SetPosition(spawn->GetTransform().Position() + Vector3(0, 0.1f, 0));
        // The centre sits at half the height, 0.9 of 1.8, so the capsule's foot is at the object's
        // origin.
        bot.AddComponent<CharacterController>(
            CharacterControllerDef{.radius = 0.4f, .height = 1.8f, .center = {0, 0.9f, 0}});
        bot.AddComponent<NavMeshAgent>(NavMeshAgentSettings{.speed = 4.0f});
        wanderers.push_back(&bot.AddComponent<Wanderer>());
    }
    RunTrace trace;
    for (int frame = 0; frame < frames; ++frame) {
        runtime.Step();
        for (Wanderer* wanderer : wanderers) {
            Vector3 p = wanderer->GetTransform().Position();
            trace.positions.push_back(p);
            // The height is replaced by the box's own centre, so only leaving sideways counts.
            // Once false, the flag stays false.
            trace.stayedInside &= inside.Contains({p.x, inside.center.y, p.z});
        }
    }
    for (Wanderer* wanderer : wanderers) trace.destinations += wanderer->destinations;
    return trace;
}

TEST(LevelReplay, TheSameSeedReplaysTheSameRunFrameByFrame) {
    const int frames = 900;  // 15 s
    RunTrace first = PlayLevel(11, frames);
    RunTrace again = PlayLevel(11, frames);
    RunTrace other = PlayLevel(12, frames);
    // Equal sizes are asserted first because the loop indexes both runs with one counter.
    ASSERT_EQ(first.positions.size(), again.positions.size());
    for (size_t i = 0; i < first.positions.size(); ++i) {
        ASSERT_EQ(first.positions[i], again.positions[i]) << "diverged at sample " << i;
    }
    EXPECT_NE(first.positions, other.positions);

    // The run did something worth replaying: everyone walked, several legs each, and the
    // walls held.
    EXPECT_GT(first.destinations, int(first.positions.size() / frames) * 3);
    EXPECT_TRUE(first.stayedInside);
    size_t bots = first.positions.size() / frames;
    for (size_t b = 0; b < bots; ++b) {
        float walked = 0;
        // Starts at frame 1, since each step is measured from the frame before.
        for (int f = 1; f < frames; ++f) {
            walked +=
                glm::length(first.positions[f * bots + b] - first.positions[(f - 1) * bots + b]);
        }
        EXPECT_GT(walked, 10.0f) << "bot " << b;
    }
}

}  // namespace
