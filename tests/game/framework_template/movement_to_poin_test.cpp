/*
 * Checks an object that travels through a list of points in cycles and announces its next heading
 * at the end of a cycle. The fixture provides a right and a left point and a mover starting at the
 * origin, and records the announcements. The tests advance simulated time and compare positions,
 * the current step and the recorded events.
 */
#include "game/framework_template/movement_to_poin.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace {

using Brightkit::MovementToPoin;
using Brightkit::MovementToPoinDef;

class MovementToPoinTest : public testing::Test {
protected:
    // Uses no members of the fixture, as the initialisers of `right` and `left` call it while the
    // fixture is still being constructed.
    Engine::GameObject& Point(const char* name, Engine::Vector3 at) {
        Engine::GameObject& point = Engine::GameObject::Create(name);
        point.GetTransform().SetPosition(at);
        return point;
    }
    MovementToPoin& Make(bool moveOnStart) {
        // The order matters: the right point is index 0 and the left one index 1, which the checks
        // on CurrentStep() and on the heading rely on.
        MovementToPoin& mover = mover_.AddComponent<MovementToPoin>(MovementToPoinDef{
            .durationMove = 0.5f, .isMoveOnStart = moveOnStart, .pointArray = {&right, &left}});
        mover.OnMoveForward.Add(
            [this](bool forward, float delay) { events.emplace_back(forward, delay); });
        return mover;
    }

    Engine::Runtime runtime;
    Engine::GameObject& mover_ = Engine::GameObject::Create("Mover");
    Engine::GameObject& right = Point("Right", {4, 0, 0});
    Engine::GameObject& left = Point("Left", {-4, 0, 0});
    std::vector<std::pair<bool, float>> events;
};

// A leg takes 0.5 s and a cycle has two, so it ends after 1 s. At 0.55 s the mover has left the
// right point, at 1.05 s the first event is in, and at 2.05 s the second.
TEST_F(MovementToPoinTest, EveryCycleReportsTheHeadingOfTheNextLeg) {
    MovementToPoin& mover = Make(true);
    runtime.RunFor(0.55f);
    EXPECT_LT(mover.GetTransform().Position().x, 4) << "on the way back to the left";
    EXPECT_GT(mover.GetTransform().Position().x, 0);
    EXPECT_TRUE(events.empty()) << "a cycle covers every point";
    runtime.RunFor(0.5f);
    // From the start (0) the next point index is 1 (the left one): not forward.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FALSE(events[0].first);
    EXPECT_EQ(mover.CurrentStep(), 1);
    runtime.RunFor(1);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(events[1].first) << "from the left point towards the right one";
    EXPECT_EQ(mover.CurrentStep(), 0);
}

TEST_F(MovementToPoinTest, StoppingLeavesTheObjectAndARestartBuildsAFreshRun) {
    MovementToPoin& mover = Make(false);
    runtime.RunFor(0.3f);
    EXPECT_EQ(mover.GetTransform().Position(), Engine::Vector3(0)) << "not moving on start";
    mover.SetActiveMove(true);
    runtime.RunFor(0.25f);
    const Engine::Vector3 stoppedAt = mover.GetTransform().Position();
    mover.StopMove();
    EXPECT_FALSE(mover.IsMoving());
    runtime.RunFor(0.3f);
    EXPECT_EQ(mover.GetTransform().Position(), stoppedAt);
    mover.StartMove();
    runtime.RunFor(0.1f);
    EXPECT_TRUE(mover.IsMoving());
    // The fresh run heads for the right point again from where the object stood, so x grows past
    // the place of the stop.
    EXPECT_GT(mover.GetTransform().Position().x, stoppedAt.x);
}

}  // namespace
