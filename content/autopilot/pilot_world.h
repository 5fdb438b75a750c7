#pragma once
// What a pilot of one mode works with: the running level, the gameplay page, the thumbs, the
// way-finder, the skill and the dice. All references outlive the pilot's frame.

#include "content/autopilot/pilot_controls.h"
#include "content/autopilot/pilot_senses.h"
#include "content/autopilot/pilot_skill.h"

namespace Shadehold::LevelOrganization {
class GameConfigurator;
}
namespace Shadehold::UserInterface::Gameplay {
class GameplayPage;
}

namespace Shadehold::Autopilot {

struct PilotWorld {
    LevelOrganization::GameConfigurator& level;
    UserInterface::Gameplay::GameplayPage& page;
    PilotControls& controls;
    PilotRoute& route;
    const PilotSkill& skill;
    PilotDice& dice;
    int64_t frame = 0;  // frames since the pilot took the level
};

// Walks `body` along the route (turning towards where it goes, so the camera looks ahead);
// true once within `radius` of the goal.
bool WalkRoute(PilotWorld& world, const Engine::Transform& body, float radius);
// Turns `body` towards `point`, off by `errorDegrees`; true when facing it within `tolerance`.
bool FacePoint(PilotWorld& world, const Engine::Transform& body, Engine::Vector3 point,
               float errorDegrees, float tolerance);
// Picks among `costs` (lower is better): the best, or with the skill's wrong-choice chance a
// random one. Empty: -1.
int ChooseByCost(PilotWorld& world, const std::vector<float>& costs);

}  // namespace Shadehold::Autopilot
