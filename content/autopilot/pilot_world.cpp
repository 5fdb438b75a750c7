/*
 * Turns one frame's wish of a pilot into thumb input. WalkRoute asks the route for a direction,
 * pushes the joystick that way and swipes the view after it; FacePoint only swipes. Both correct
 * part of the turn per call, so a pilot repeats them each frame until they return true.
 * ChooseByCost is separate and yields an index into the caller's list.
 */
#include "content/autopilot/pilot_world.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "game/interface/gameplay/gameplay_page.h"
#include "game/interface/swipe_controller.h"

namespace Shadehold::Autopilot {
namespace {

// Share of the remaining turn taken per frame: a thumb eases into its target.
constexpr float TurnGain = 0.5f;

}  // namespace

bool WalkRoute(PilotWorld& world, const Engine::Transform& body, float radius) {
    const Engine::Vector3 direction = world.route.Steer(body.Position(), radius);
    Engine::UI::Joystick* joystick = world.page.MoveJoystick();
    // A missing joystick also stops the walk but returns false, so it is not mistaken for arrival.
    if (glm::length(direction) < 1e-4f || !joystick) {
        world.controls.StopWalking();
        return glm::length(direction) < 1e-4f;
    }
    world.controls.Walk(*joystick, body, direction);
    if (const auto* area = Engine::UI::RectTransform::Of(*world.page.SwipeController())) {
        world.controls.Turn(*area, body, YawTo(body.Forward(), direction) * TurnGain);
    }
    return false;
}

bool FacePoint(PilotWorld& world, const Engine::Transform& body, Engine::Vector3 point,
               float errorDegrees, float tolerance) {
    const float error = YawTo(body.Forward(), point - body.Position()) + errorDegrees;
    if (std::abs(error) < tolerance) {
        world.controls.StopTurning();
        return true;
    }
    if (const auto* area = Engine::UI::RectTransform::Of(*world.page.SwipeController())) {
        // With a gain of 0.5, an error of 40 degrees asks for a turn of 20 in this frame.
        world.controls.Turn(*area, body, error * TurnGain);
    }
    return false;
}

int ChooseByCost(PilotWorld& world, const std::vector<float>& costs) {
    if (costs.empty()) return -1;
    if (world.dice.Chance(world.skill.wrongChoiceChance)) {
        // The draw covers the whole list, so it can still hit the cheapest entry.
        return int(world.dice.Index(costs.size()));
    }
    int best = 0;
    for (size_t i = 1; i < costs.size(); ++i) {
        // On equal costs the earlier index stays.
        if (costs[i] < costs[size_t(best)]) best = int(i);
    }
    return best;
}

}  // namespace Shadehold::Autopilot
