/*
 * Turns a pilot's decisions into joystick and swipe input, frame by frame. WalkRoute passes the
 * route's direction to the joystick and swings the view the same way, while FacePoint only turns.
 * Both turn through TurnBy, which keeps the swipe within the skill's speed.
 */
#include "content/autopilot/pilot_world.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"
#include "game/interface/gameplay/gameplay_page.h"
#include "game/interface/swipe_controller.h"

namespace Shadehold::Autopilot {
namespace {

// Share of the remaining turn taken per frame: a thumb eases into its target.
constexpr float TurnGain = 0.5f;

}  // namespace

float FlatDistance(Engine::Vector3 a, Engine::Vector3 b) {
    return glm::length(Engine::Vector2(a.x - b.x, a.z - b.z));
}

Engine::Vector3 Rotated(Engine::Vector3 facing, float degrees) {
    // Yaw runs from +z towards +x, so (0, 0, 1) turned by 90 gives (1, 0, 0).
    const float yaw = std::atan2(facing.x, facing.z) + glm::radians(degrees);
    return {std::sin(yaw), 0, std::cos(yaw)};
}

void TurnBy(PilotWorld& world, float degrees) {
    const auto* area = world.page.SwipeController()
                           ? Engine::UI::RectTransform::Of(*world.page.SwipeController())
                           : nullptr;
    if (!area) return;
    // At 360 degrees a second and a 0.02 s frame the limit is 7.2: a turn of 90 asks for 45 and
    // gets 7.2, a turn of 10 gets 5.
    const float fastest = world.skill.turnDegreesPerSecond * std::max(world.frameTime, 1e-3f);
    world.controls.Turn(*area, world.senses.Facing(),
                        std::clamp(degrees * TurnGain, -fastest, fastest));
}

bool WalkRoute(PilotWorld& world, float radius, float thumbError) {
    const Engine::Vector3 direction = world.route.Steer(world.senses.Eye(), radius);
    Engine::UI::Joystick* joystick = world.page.MoveJoystick();
    if (glm::length(direction) < 1e-4f || !joystick) {
        world.controls.StopWalking();
        // Steer also gives zero without a goal, so true means arrival only if a goal is set. A
        // missing joystick alone gives false.
        return glm::length(direction) < 1e-4f;
    }
    world.controls.Walk(*joystick, world.senses.Facing(), Rotated(direction, thumbError));
    TurnBy(world, YawTo(world.senses.Facing(), direction));
    return false;
}

bool FacePoint(PilotWorld& world, Engine::Vector3 point, float errorDegrees, float tolerance) {
    // The offset moves the aim itself: with errorDegrees 6 and tolerance 3, the turn ends 3 to 9
    // degrees to one side of the point.
    const float error = YawTo(world.senses.Facing(), point - world.senses.Eye()) + errorDegrees;
    if (std::abs(error) < tolerance) {
        world.controls.StopTurning();
        return true;
    }
    TurnBy(world, error);
    return false;
}

int ChooseByCost(PilotWorld& world, const std::vector<float>& costs) {
    if (costs.empty()) return -1;
    if (world.dice.Chance(world.skill.wrongChoiceChance)) {
        return int(world.dice.Index(costs.size()));
    }
    int best = 0;
    for (size_t i = 1; i < costs.size(); ++i) {
        if (costs[i] < costs[size_t(best)]) best = int(i);
    }
    return best;
}

}  // namespace Shadehold::Autopilot
