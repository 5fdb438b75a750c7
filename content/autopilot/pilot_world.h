#pragma once
// What a pilot of one mode works with: its senses, the gameplay page's controls, the thumbs,
// the way-finder, the skill and the dice. All references outlive the pilot's frame.

#include <vector>

#include "content/autopilot/perception.h"
#include "content/autopilot/pilot_controls.h"
#include "content/autopilot/pilot_route.h"
#include "content/autopilot/pilot_skill.h"

namespace Shadehold::UserInterface::Gameplay {
class GameplayPage;
}

namespace Shadehold::Autopilot {

struct PilotWorld {
    const Perception& senses;
    UserInterface::Gameplay::GameplayPage& page;
    PilotControls& controls;
    PilotRoute& route;
    const PilotSkill& skill;
    PilotDice& dice;
    float frameTime = 0;  // seconds this frame
};

// Walks along the route (turning towards where it goes, so the camera looks ahead), the thumb
// off by `thumbError` degrees; true once within `radius` of the goal.
bool WalkRoute(PilotWorld& world, float radius, float thumbError = 0);
// Turns towards `point`, off by `errorDegrees`; true when facing it within `tolerance`.
bool FacePoint(PilotWorld& world, Engine::Vector3 point, float errorDegrees, float tolerance);
// Turns by `degrees` at most as fast as the skill's swipe allows.
void TurnBy(PilotWorld& world, float degrees);
// Picks among `costs` (lower is better): the best, or with the skill's wrong-choice chance a
// random one. Empty: -1.
int ChooseByCost(PilotWorld& world, const std::vector<float>& costs);
// Flat distance between two points.
float FlatDistance(Engine::Vector3 a, Engine::Vector3 b);
// The flat direction `degrees` to the right of `facing` (as YawTo).
Engine::Vector3 Rotated(Engine::Vector3 facing, float degrees);

}  // namespace Shadehold::Autopilot
