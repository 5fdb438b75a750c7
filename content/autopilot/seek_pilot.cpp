/*
 * Plays the hunter frame by frame. Frame first makes sure there is a body to steer, then lets
 * Decide run at the pace of the skill's reaction time, and finally acts on what is remembered: a
 * hesitation, a living prey, or a map section to search, in that order. Decide only updates the
 * hesitation and the prey, while ChooseSection picks the next section and gives its centre to the
 * route. Chase and search share the one route, so whichever acts sets the goal.
 */
#include "content/autopilot/seek_pilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/characters/hunter/hunter.h"
#include "game/characters/hunter/player_hunter.h"
#include "game/characters/survivor/survivor.h"
#include "game/characters/survivor/survivor_ai.h"
#include "game/level_flow/game_configurator.h"
#include "game/level_flow/game_mode.h"
#include "game/level_flow/map.h"

namespace Shadehold::Autopilot {
namespace {

constexpr float SurvivorChestHeight = 1.0f;  // metres above its feet a survivor is looked for
constexpr float SightRange = 25;             // metres
constexpr float SectionSearchedRadius = 2;   // metres: a section this close counts as searched

// Leaves out height, so a target on another floor counts as near when it is straight above or
// below.
float FlatDistance(Engine::Vector3 a, Engine::Vector3 b) {
    return glm::length(Engine::Vector2(a.x - b.x, a.z - b.z));
}

}  // namespace

void SeekPilot::Frame(PilotWorld& world) {
    GameModeLogic::GameMode* mode = world.level.CurrentGameMode();
    Characters::Hunter::PlayerHunter* player = mode ? mode->PlayerHunter() : nullptr;
    Characters::Hunter::Hunter* body = player ? player->Hunter() : nullptr;
    // Without a playable body all input is let go, and the decision and hesitation counters stand
    // still until play resumes.
    if (!body || !player->IsActive || mode->IsPaused()) {
        world.controls.ReleaseAll();
        return;
    }
    // The counter starts at 0, so the first playable frame decides. With reactionFrames at 3,
    // decisions fall on frames 1, 4 and 7.
    if (--_untilDecision <= 0) {
        _untilDecision = world.skill.reactionFrames;
        Decide(world);
    }
    if (_hesitateFrames > 0) {
        --_hesitateFrames;
        world.controls.StopWalking();
        world.controls.StopTurning();
        return;
    }
    if (Characters::Survivor::Survivor* prey = _prey.Get(); prey && !prey->IsDead) {
        // The prey moves, so the goal is set anew each frame.
        world.route.SetGoal(prey->GetTransform().Position());
        WalkRoute(world, body->GetTransform(), 0.0f);
        return;
    }
    // A negative section skips the walk, as there is no search goal yet. If ChooseSection finds no
    // map or sections, the value stays negative and the next searching frame tries again.
    if (_section < 0 || WalkRoute(world, body->GetTransform(), SectionSearchedRadius)) {
        if (_section >= 0) _searched[size_t(_section)] = true;
        ChooseSection(world);
    }
}

void SeekPilot::Decide(PilotWorld& world) {
    // A running hesitation is neither prolonged nor interrupted by a new decision.
    if (_hesitateFrames > 0) return;
    if (world.dice.Chance(world.skill.hesitationChance)) {
        _hesitateFrames = world.skill.hesitationFrames;
        return;
    }
    GameModeLogic::GameMode* mode = world.level.CurrentGameMode();
    // Frame has already tested the mode, the player and its body, so they are used here without
    // another check.
    const Engine::Transform& body = mode->PlayerHunter()->Hunter()->GetTransform();
    const Engine::Camera* camera = world.level.PlayerCamera();
    Characters::Survivor::Survivor* nearest = nullptr;
    float nearestDistance = 0;
    for (Characters::Survivor::SurvivorAI* bot : mode->Bots()) {
        Characters::Survivor::Survivor* survivor = bot->Survivor();
        if (!survivor || survivor->IsDead || !camera) continue;
        const Engine::Vector3 at = survivor->GetTransform().Position();
        if (!CameraSees(*camera, at + Engine::Vector3(0, SurvivorChestHeight, 0),
                        survivor->GetGameObject(), SightRange)) {
            continue;
        }
        const float distance = FlatDistance(at, body.Position());
        if (!nearest || distance < nearestDistance) {
            nearest = survivor;
            nearestDistance = distance;
        }
    }
    // A prey out of sight is followed to where it went only by a steady hunter.
    if (nearest) {
        _prey = Engine::Ref<Characters::Survivor::Survivor>(nearest);
    } else if (_prey && world.dice.Chance(1 - world.skill.skill)) {
        // With skill 0.8, each decision that sees nobody drops the prey with a chance of 0.2.
        // Clearing the section too makes Frame choose a new one and replace the goal left from the
        // chase.
        _prey = {};
        _section = -1;
    }
}

void SeekPilot::ChooseSection(PilotWorld& world) {
    LevelOrganization::Map* map = world.level.Map();
    if (!map || map->GridSections().empty()) return;
    const std::vector<Engine::Bounds>& sections = map->GridSections();
    // A new round starts when the section count differs, as on the first call, or when all are
    // searched. At least one section is therefore open below.
    if (_searched.size() != sections.size() ||
        std::find(_searched.begin(), _searched.end(), false) == _searched.end()) {
        _searched.assign(sections.size(), false);
    }
    const Engine::Vector3 at =
        world.level.CurrentGameMode()->PlayerHunter()->Hunter()->GetTransform().Position();
    // Maps a position in costs back to a section: with sections 0 and 2 of four searched, open is
    // {1, 3}, and choice 1 means section 3.
    std::vector<int> open;
    std::vector<float> costs;
    for (size_t i = 0; i < sections.size(); ++i) {
        if (_searched[i]) continue;
        open.push_back(int(i));
        costs.push_back(FlatDistance(sections[i].center, at));
    }
    const int chosen = ChooseByCost(world, costs);
    if (chosen < 0) return;
    _section = open[size_t(chosen)];
    world.route.SetGoal(world.route.OnMesh(sections[size_t(_section)].center));
}

}  // namespace Shadehold::Autopilot
