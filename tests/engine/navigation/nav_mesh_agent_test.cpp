/*
 * Checks the agent that plans over a NavMesh and either moves its own transform or only advises
 * another mover. SetDestination stores a target, the next frame plans the path, and
 * DesiredVelocity and RemainingDistance then describe the way ahead. With updatePosition off, the
 * body moves by other means and reports back through SetNextPosition. The expected lengths come
 * from the mesh's own CalculatePath, and ReplanCount tells full plans from cheap updates of a
 * moving target.
 */
#include "engine/navigation/nav_mesh_agent.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "test_level.h"

using namespace Engine;

namespace {

// Straight across the wall from each other, 8 units apart, so that a path between them has to go
// round it.
const Vector3 South{-5, 0, -4};
const Vector3 North{-5, 0, 4};

// Moves its body the way the bots do: along the agent's desired direction at its own speed,
// handing the position back to the agent.
class BotBody : public Component {
public:
    explicit BotBody(float speed) : _speed(speed) {}
    void OnUpdate() override {
        NavMeshAgent& agent = *GetComponent<NavMeshAgent>();
        // Only the direction is taken from the agent; the pace is the body's own.
        const Vector3 direction = Math::Normalize(agent.DesiredVelocity());
        GetTransform().Translate(direction * _speed * Time::DeltaTime());
        // Handed back after the move, so that the agent measures its path from where the body now
        // stands.
        agent.SetNextPosition(GetTransform().Position());
    }

private:
    float _speed;
};

class NavMeshAgentTest : public ::testing::Test {
protected:
    // Each test has its own Runtime and so an empty mesh service; a failed build ends the test
    // before its body runs.
    void SetUp() override { ASSERT_TRUE(mesh.Build(NavTest::WalledFloor())); }

    NavMeshAgent& MakeAgent(Vector3 at, NavMeshAgentSettings settings = {}) {
        GameObject& object = GameObject::Create("agent");
        // Placed before the component is added, so that the agent starts out at this position.
        object.GetTransform().SetPosition(at);
        return object.AddComponent<NavMeshAgent>(settings);
    }
    // A reference length worked out without the agent. EXPECT rather than ASSERT, as a fatal
    // assertion can't be used in a function that returns a value.
    float PathLength(Vector3 from, Vector3 to) {
        NavMeshPath path;
        EXPECT_TRUE(mesh.CalculatePath(from, to, path));
        return path.Length();
    }

    Runtime runtime;
    NavMesh& mesh = runtime.GetService<NavMesh>();
};

TEST_F(NavMeshAgentTest, WithoutDestinationReadsAsArrived) {
    NavMeshAgent& agent = MakeAgent(South);
    runtime.RunFrames(3);
    EXPECT_FALSE(agent.HasPath());
    EXPECT_FALSE(agent.PathPending());
    EXPECT_EQ(agent.RemainingDistance(), 0);
    EXPECT_EQ(agent.DesiredVelocity(), Vector3(0));
    ASSERT_TRUE(agent.SetDestination(North));
    runtime.Step();
    agent.ResetPath();
    EXPECT_FALSE(agent.HasPath());
    EXPECT_EQ(agent.RemainingDistance(), 0);
}

TEST_F(NavMeshAgentTest, NewDestinationCountsFromTheNextFrame) {
    NavMeshAgent& agent = MakeAgent(South);
    // Keeps the agent at South, so that both destinations are measured from the same start.
    agent.updatePosition = false;
    ASSERT_TRUE(agent.SetDestination(North));
    EXPECT_TRUE(agent.PathPending());
    runtime.Step();
    EXPECT_FALSE(agent.PathPending());
    EXPECT_TRUE(agent.HasPath());
    EXPECT_EQ(agent.PathStatus(), NavMeshPathStatus::Complete);
    // Round the wall: longer than the straight line, as long as the corner path.
    EXPECT_GT(agent.RemainingDistance(), Math::Distance(South, North) + 4);
    EXPECT_NEAR(agent.RemainingDistance(), PathLength(South, North), 0.05f);

    const Vector3 west{-9, 0, -8};
    ASSERT_TRUE(agent.SetDestination(west));
    // Until it is planned, the straight distance stands in (never "arrived").
    EXPECT_NEAR(agent.RemainingDistance(), Math::Distance(South, west), 0.1f);
    runtime.Step();
    EXPECT_NEAR(agent.RemainingDistance(), PathLength(South, west), 0.05f);
    EXPECT_EQ(agent.ReplanCount(), 2);
}

TEST_F(NavMeshAgentTest, PlanningOnlyAgentLeavesItsTransformAlone) {
    NavMeshAgent& agent = MakeAgent(South);
    agent.updatePosition = false;
    agent.updateRotation = false;
    ASSERT_TRUE(agent.SetDestination(North));
    // Long enough for the simulated velocity to build up to the desired one, which is checked at
    // the end.
    runtime.RunFrames(30);
    Transform& transform = agent.GetTransform();
    EXPECT_EQ(transform.Position(), South);
    EXPECT_EQ(transform.Rotation(), Math::Identity());

    NavMeshPath path;
    ASSERT_TRUE(mesh.CalculatePath(South, North, path));
    const Vector3 desired = agent.DesiredVelocity();
    EXPECT_NEAR(Math::Magnitude(desired), agent.Speed(), 1e-3f);
    // The first leg of the path, flattened because corners may differ a little in height. A dot
    // product above 0.999 means within about 2.6 degrees.
    Vector3 toCorner = path.corners[1] - path.corners[0];
    toCorner.y = 0;
    EXPECT_GT(glm::dot(Math::Normalize(desired), Math::Normalize(toCorner)), 0.999f);
    // The simulated velocity has caught up with the desired one.
    EXPECT_NEAR(Math::Distance(agent.Velocity(), desired), 0, 1e-3f);
}

TEST_F(NavMeshAgentTest, MovingAgentWalksRoundTheWallAndStops) {
    NavMeshAgent& agent = MakeAgent(South, {.speed = 4});
    ASSERT_TRUE(agent.SetDestination(North));
    const float length = PathLength(South, North);
    // The time for the path at speed 4, plus 1.5 s for speeding up and slowing down.
    runtime.RunFor(length / 4 + 1.5f);
    Transform& transform = agent.GetTransform();
    EXPECT_LT(Math::HorizontalDistance(transform.Position(), North), 0.02f);
    EXPECT_LT(agent.RemainingDistance(), 0.02f);
    EXPECT_EQ(agent.Velocity(), Vector3(0));
    // It last walked west towards the goal from the wall's end, and faces that way.
    EXPECT_LT(transform.Forward().x, -0.5f);
}

TEST_F(NavMeshAgentTest, BotBodyFollowsTheDesiredVelocityToTheGoal) {
    NavMeshAgent& agent = MakeAgent(South);
    agent.updatePosition = false;
    agent.GetGameObject().AddComponent<BotBody>(5.0f);
    ASSERT_TRUE(agent.SetDestination(North));
    const float length = PathLength(South, North);
    int frames = 0;
    // Plans the path first, so that the loop starts from the real remaining distance.
    runtime.Step();
    // The frame limit ends the loop if the body never arrives.
    while (agent.RemainingDistance() > 0.1f && frames < 600) {
        runtime.Step();
        ++frames;
    }
    // The path at speed 5 and 60 frames a second, with half a second to spare.
    EXPECT_LT(frames, int(length / 5 * 60) + 30);
    EXPECT_LT(Math::HorizontalDistance(agent.GetTransform().Position(), North), 0.15f);
    EXPECT_LT(Math::HorizontalDistance(agent.NextPosition(), North), 0.15f);
}

TEST_F(NavMeshAgentTest, FollowingATargetInTheCorridorNeedsNoReplans) {
    // The target walks east along the south side of the wall; the agent chases it.
    const int interval = 1000;
    NavMeshAgent& agent = MakeAgent({-8, 0, -3}, {.speed = 3, .refreshInterval = interval});
    Vector3 target{-6, 0, -2};
    const int frames = 240;
    for (int i = 0; i < frames; ++i) {
        // The target moves at 1.5 units a second and the agent at 3, so the gap of about 2.2
        // closes well within the 4 seconds.
        target.x += 1.5f / 60;
        ASSERT_TRUE(agent.SetDestination(target));
        runtime.Step();
    }
    EXPECT_EQ(agent.ReplanCount(), 1);
    EXPECT_LT(Math::HorizontalDistance(agent.GetTransform().Position(), target), 0.2f);

    // A target that jumps behind the wall leaves the corridor: one full replan.
    ASSERT_TRUE(agent.SetDestination(North));
    runtime.Step();
    EXPECT_EQ(agent.ReplanCount(), 2);
    EXPECT_NEAR(agent.RemainingDistance(), PathLength(agent.NextPosition(), North), 0.05f);
}

TEST_F(NavMeshAgentTest, FollowedTargetIsReplannedEveryRefreshInterval) {
    NavMeshAgent& agent = MakeAgent({-8, 0, -3}, {.refreshInterval = 30});
    Vector3 target{-6, 0, -2};
    for (int i = 0; i < 120; ++i) {
        target.x += 1.0f / 60;
        ASSERT_TRUE(agent.SetDestination(target));
        runtime.Step();
    }
    // The first plan, then one after every 30 incremental moves.
    EXPECT_EQ(agent.ReplanCount(), 4);
}

TEST_F(NavMeshAgentTest, JumpOfTheBodyIsFollowed) {
    NavMeshAgent& agent = MakeAgent(South);
    agent.updatePosition = false;
    ASSERT_TRUE(agent.SetDestination({8, 0, 4}));
    runtime.Step();
    const int replans = agent.ReplanCount();
    // No Step follows: the jump across the wall has to replan within this very call, so position,
    // count and distance are right at once.
    agent.SetNextPosition(North);
    EXPECT_LT(Math::HorizontalDistance(agent.NextPosition(), North), 0.05f);
    EXPECT_EQ(agent.ReplanCount(), replans + 1);
    EXPECT_NEAR(agent.RemainingDistance(), PathLength(North, {8, 0, 4}), 0.05f);
    // A small step off the mesh only slides along its edge.
    agent.SetNextPosition({-5, 0, -0.3f});
    // The walkable area ends some way before the wall, near z = -0.6. The agent is put on that
    // edge, on the same side as the given point.
    EXPECT_NEAR(agent.NextPosition().z, -0.6f, 0.15f);
    EXPECT_LT(agent.NextPosition().z, 0.0f);
}

TEST_F(NavMeshAgentTest, AgentNeedsToBeLiveAndOnTheMesh) {
    NavMeshAgent& agent = MakeAgent(South);
    EXPECT_FALSE(agent.SetDestination({60, 0, 0}));  // nothing of the mesh near the target
    agent.SetEnabled(false);
    EXPECT_FALSE(agent.SetDestination(North));
    agent.SetEnabled(true);
    EXPECT_TRUE(agent.SetDestination(North));
    runtime.Step();
    EXPECT_TRUE(agent.HasPath());

    // Losing the mesh drops the path but not the stored destination, and the refused
    // SetDestination does not erase it either.
    mesh.Clear();
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.SetDestination(North));
    runtime.Step();
    EXPECT_FALSE(agent.HasPath());
    EXPECT_EQ(agent.RemainingDistance(), 0);

    // A new mesh: the kept destination is planned again.
    ASSERT_TRUE(mesh.Build(NavTest::WalledFloor()));
    // No new SetDestination: the step alone has to notice the rebuilt mesh and plan again.
    runtime.Step();
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_TRUE(agent.HasPath());
}

// A warp with no mesh near the target is refused. Otherwise the point is put on the surface, so a
// height of 0.3 comes down to about 0, and the transform and the agent's own position have to
// agree afterwards.
TEST_F(NavMeshAgentTest, WarpPutsAgentAndTransformOnTheMesh) {
    NavMeshAgent& agent = MakeAgent(South);
    EXPECT_FALSE(agent.Warp({60, 0, 0}));
    ASSERT_TRUE(agent.Warp({2, 0.3f, 3}));
    EXPECT_NEAR(agent.GetTransform().Position().x, 2, 1e-4f);
    EXPECT_NEAR(agent.GetTransform().Position().y, 0, 0.15f);
    EXPECT_NEAR(Math::Distance(agent.NextPosition(), agent.GetTransform().Position()), 0, 1e-4f);
}

}  // namespace
