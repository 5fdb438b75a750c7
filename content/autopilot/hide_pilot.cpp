#include "content/autopilot/hide_pilot.h"

#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "game/characters/hunter/hunter.h"
#include "game/characters/hunter/hunter_ai.h"
#include "game/characters/survivor/player_survivor.h"
#include "game/characters/survivor/survivor.h"
#include "game/interface/gameplay/gameplay_page.h"
#include "game/interface/gameplay/power/power_up_button.h"
#include "game/interface/gameplay/power/power_up_panel.h"
#include "game/level_flow/game_configurator.h"
#include "game/level_flow/game_mode.h"
#include "game/level_flow/gameplay_task.h"
#include "game/level_flow/hide_game_mode.h"
#include "game/level_flow/level_exit.h"
#include "game/level_flow/map.h"
#include "game/power_ups/power_up.h"

namespace Shadehold::Autopilot {
namespace {

constexpr float HunterEyeHeight = 1.0f;    // metres above its feet the hunter is looked for
constexpr float SightRange = 30;           // metres
constexpr int HunterMemoryFrames = 120;    // a hunter out of sight is still feared this long
constexpr float TaskStandOff = 0.9f;       // metres from a task's point the survivor stops
constexpr float TaskAimTolerance = 2.5f;   // degrees
constexpr int AimPatienceFrames = 45;      // a task that does not fill this long is aimed again
constexpr float HunterReleaseWarning = 3;  // seconds of hiding left when a held hunter counts
constexpr float SafeMargin = 2;            // metres beyond the flee distance where running stops

float FlatDistance(Engine::Vector3 a, Engine::Vector3 b) {
    return glm::length(Engine::Vector2(a.x - b.x, a.z - b.z));
}

// The player's survivor; Frame has checked that it is there.
Characters::Survivor::Survivor& PlayerBody(const PilotWorld& world) {
    return *world.level.CurrentGameMode()->PlayerSurvivor()->Survivor();
}

}  // namespace

void HidePilot::Frame(PilotWorld& world) {
    GameModeLogic::GameMode* mode = world.level.CurrentGameMode();
    Characters::Survivor::PlayerSurvivor* player = mode ? mode->PlayerSurvivor() : nullptr;
    Characters::Survivor::Survivor* body = player ? player->Survivor() : nullptr;
    if (!body || !player->IsActive || body->IsDead || mode->IsPaused()) {
        world.controls.ReleaseAll();
        return;
    }
    LookForHunter(world);
    if (--_untilDecision <= 0) {
        _untilDecision = world.skill.reactionFrames;
        Decide(world);
    }
    Act(world);
}

void HidePilot::LookForHunter(PilotWorld& world) {
    auto* mode = dynamic_cast<GameModeLogic::HideGameMode*>(world.level.CurrentGameMode());
    Characters::Hunter::HunterAI* brain = mode ? mode->HunterAI() : nullptr;
    Characters::Hunter::Hunter* hunter = brain ? brain->Hunter() : nullptr;
    const Engine::Camera* camera = world.level.PlayerCamera();
    if (!hunter || !camera) return;
    const Engine::Vector3 at = hunter->GetTransform().Position();
    const Engine::Vector3 me = PlayerBody(world).GetTransform().Position();
    // Its steps are heard once it walks, and the panic music says it is after the player;
    // seen, it is known standing too.
    const bool heard = brain->IsActive && (FlatDistance(at, me) < world.skill.hearingDistance ||
                                           brain->ChasingPlayer());
    if (!heard && !CameraSees(*camera, at + Engine::Vector3(0, HunterEyeHeight, 0),
                              hunter->GetGameObject(), SightRange)) {
        return;
    }
    // A fresh sighting is judged anew: a careless player shrugs some off.
    if (world.frame - _hunterSeenFrame > HunterMemoryFrames) {
        _hunterTakenSeriously = world.dice.Chance(world.skill.cautionChance);
    }
    _hunterSeenAt = at;
    _hunterSeenFrame = world.frame;
    // The countdown on screen says when the hunter is let go.
    _hunterLoose = brain->IsActive || mode->HideTimer().RemainingTime() < HunterReleaseWarning;
}

void HidePilot::Decide(PilotWorld& world) {
    if (_hesitateFrames > 0) return;
    if (world.dice.Chance(world.skill.hesitationChance)) {
        _hesitateFrames = world.skill.hesitationFrames;
        _goal = Goal::Hesitate;
        return;
    }
    Characters::Survivor::Survivor& survivor = PlayerBody(world);
    const Engine::Transform& body = survivor.GetTransform();
    const bool remembered = world.frame - _hunterSeenFrame <= HunterMemoryFrames;
    const float hunterDistance = FlatDistance(_hunterSeenAt, body.Position());
    const float safeDistance = world.skill.fleeDistance + (_goal == Goal::Flee ? SafeMargin : 0);
    // Unseen, the survivor gets on with its work and leaves the hunter to the others.
    if (remembered && _hunterLoose && _hunterTakenSeriously && !survivor.InvisibilityModeEnabled &&
        hunterDistance < safeDistance) {
        if (hunterDistance < world.skill.powerUpDistance &&
            world.frame - _hunterSeenFrame < world.skill.reactionFrames + 2) {
            const float facing = YawTo(body.Forward(), _hunterSeenAt - body.Position());
            FirePowerUp(world, std::abs(facing) < 10);
        }
        if (_goal != Goal::Flee || !world.route.HasGoal() ||
            FlatDistance(world.route.Goal(), _hunterSeenAt) <
                FlatDistance(world.route.Goal(), body.Position()) ||
            FlatDistance(world.route.Goal(), body.Position()) < 1.5f) {
            ChooseFleeGoal(world);
        }
        return;
    }
    if (_goal == Goal::Flee) _goal = Goal::None;
    _armedWaiting = false;
    if (survivor.HasKey() && world.level.LevelExit()) {
        if (_goal != Goal::Exit) {
            _goal = Goal::Exit;
            world.route.SetGoal(world.level.LevelExit()->GetTransform().Position());
        }
        return;
    }
    LevelTasks::GameplayTask* task = _task.Get();
    if (_goal != Goal::Task || !task || task->Completed || !task->Active) ChooseTask(world);
}

bool HidePilot::FirePowerUp(PilotWorld& world, bool facingHunter) {
    UserInterface::Gameplay::Power::PowerUpPanel* panel = world.page.PowerUpPanel();
    if (!panel || !panel->IsInteractable()) return false;
    UserInterface::Gameplay::Power::PowerUpButton* chosen = nullptr;
    int chosenRank = 0;
    for (const auto& item : panel->Items()) {
        UserInterface::Gameplay::Power::PowerUpButton* button = item.Get();
        if (!button || !button->PowerUp() || !button->Button() ||
            !button->Button()->IsInteractable() || button->PowerUp()->Active) {
            continue;
        }
        // An aimed kind only helps with the hunter in front (it fires on facing); a steady
        // player keeps it for then and first takes what hides or speeds it away.
        const bool aimed = button->PowerUp()->IsArmedByActivation();
        int rank = aimed ? (facingHunter ? 3 : 1) : 2;
        if (world.skill.skill < 0.5f) rank = 1;  // whatever comes first
        if (rank > chosenRank) {
            chosen = button;
            chosenRank = rank;
        }
    }
    if (!chosen || !world.controls.Tap(*chosen->Button())) return false;
    _armedWaiting = chosen->PowerUp()->IsArmedByActivation();
    return true;
}

void HidePilot::ChooseFleeGoal(PilotWorld& world) {
    const Engine::Vector3 at = PlayerBody(world).GetTransform().Position();
    LevelOrganization::Map* map = world.level.Map();
    if (!map || map->GridSections().empty()) return;
    std::vector<Engine::Vector3> places;
    std::vector<float> costs;
    const float hunterFromMe = FlatDistance(_hunterSeenAt, at);
    for (const Engine::Bounds& section : map->GridSections()) {
        const Engine::Vector3 place = world.route.OnMesh(section.center);
        const float fromHunter = FlatDistance(place, _hunterSeenAt);
        const float fromMe = FlatDistance(place, at);
        // A place behind the hunter is no refuge: the way there runs past it.
        if (fromHunter < hunterFromMe + 2 || fromMe < 2) continue;
        places.push_back(place);
        costs.push_back(-fromHunter + 0.3f * fromMe);
    }
    if (places.empty()) {
        // Cornered: anywhere away from it.
        for (const Engine::Bounds& section : map->GridSections()) {
            const Engine::Vector3 place = world.route.OnMesh(section.center);
            if (FlatDistance(place, at) < 2) continue;
            places.push_back(place);
            costs.push_back(-FlatDistance(place, _hunterSeenAt));
        }
    }
    const int chosen = ChooseByCost(world, costs);
    if (chosen < 0) return;
    _goal = Goal::Flee;
    world.route.SetGoal(places[size_t(chosen)]);
}

void HidePilot::ChooseTask(PilotWorld& world) {
    const Engine::Vector3 at = PlayerBody(world).GetTransform().Position();
    std::vector<LevelTasks::GameplayTask*> open;
    std::vector<float> costs;
    for (LevelTasks::GameplayTask* task : world.level.Tasks()) {
        if (!task->Active || task->Completed) continue;
        open.push_back(task);
        const Engine::Vector3 place = task->GetTransform().Position();
        // A task next to where the hunter was seen waits for later.
        const bool risky = world.frame - _hunterSeenFrame <= HunterMemoryFrames * 5 &&
                           _hunterTakenSeriously &&
                           FlatDistance(place, _hunterSeenAt) < world.skill.fleeDistance;
        costs.push_back(world.route.PathLength(at, place) + (risky ? 50.0f : 0.0f));
    }
    const int chosen = ChooseByCost(world, costs);
    if (chosen < 0) {
        _goal = Goal::None;
        return;
    }
    _task = Engine::Ref<LevelTasks::GameplayTask>(open[size_t(chosen)]);
    _goal = Goal::Task;
    _aimError = world.dice.Signed() * world.skill.aimErrorDegrees;
    _framesWithoutProgress = 0;
    _lastProgress = open[size_t(chosen)]->CompletePercent;
    world.route.SetGoal(open[size_t(chosen)]->GetTransform().Position());
}

void HidePilot::Act(PilotWorld& world) {
    const Engine::Transform& body = PlayerBody(world).GetTransform();
    if (_hesitateFrames > 0) {
        --_hesitateFrames;
        world.controls.StopWalking();
        world.controls.StopTurning();
        return;
    }
    switch (_goal) {
        case Goal::None:
        case Goal::Hesitate:
            world.controls.StopWalking();
            world.controls.StopTurning();
            return;
        case Goal::Flee:
            if (_armedWaiting) {
                // Armed: turn to the hunter and let it walk into the cone.
                world.controls.StopWalking();
                FacePoint(world, body, _hunterSeenAt, 0, 3);
                return;
            }
            // Backing away with the hunter in view: the joystick walks the way, the swipe
            // keeps the eyes on it.
            if (world.skill.skill >= 0.5f) {
                const Engine::Vector3 way = world.route.Steer(body.Position(), 1.0f);
                if (auto* joystick = world.page.MoveJoystick(); joystick && glm::length(way) > 0) {
                    world.controls.Walk(*joystick, body, way);
                } else {
                    world.controls.StopWalking();
                }
                FacePoint(world, body, _hunterSeenAt, 0, 5);
            } else {
                WalkRoute(world, body, 1.0f);
            }
            return;
        case Goal::Exit:
            WalkRoute(world, body, 0.1f);
            return;
        case Goal::Task:
            break;
    }
    LevelTasks::GameplayTask* task = _task.Get();
    if (!task || task->Completed || !task->Active) {
        _goal = Goal::None;
        _untilDecision = 0;
        return;
    }
    const Engine::Vector3 place = task->GetTransform().Position();
    if (FlatDistance(place, body.Position()) > TaskStandOff + 0.2f &&
        !WalkRoute(world, body, TaskStandOff)) {
        return;
    }
    world.controls.StopWalking();
    FacePoint(world, body, place, _aimError, TaskAimTolerance);
    // Off target: a player notices the bar not filling and corrects the aim.
    if (task->CompletePercent > _lastProgress) {
        _framesWithoutProgress = 0;
    } else if (++_framesWithoutProgress > AimPatienceFrames) {
        _framesWithoutProgress = 0;
        _aimError *= 0.4f * world.dice.Signed();
    }
    _lastProgress = task->CompletePercent;
}

}  // namespace Shadehold::Autopilot
