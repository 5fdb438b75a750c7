/*
 * Chooses where a survivor bot goes and steers its body there. While the bot is active and alive,
 * a step runs the pause timer, then the sighting and arrival checks, then the movement; in this
 * order a pause that runs out leads to a new destination in the same step. The navigation agent
 * plans the path, the body walks it, and the body's position goes back to the agent. Initialize
 * supplies the map, the tasks and the hunter; without a hunter the bot sees none and just wanders.
 */
#include "game/characters/survivor/survivor_ai.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "game/characters/hunter/hunter.h"
#include "game/characters/survivor/survivor.h"
#include "game/characters/survivor/survivor_visual.h"
#include "game/level_flow/game_configurator.h"
#include "game/level_flow/gameplay_task.h"
#include "game/level_flow/list_extension.h"
#include "game/level_flow/map.h"
#include "game/level_flow/nav_mesh_helper.h"

namespace Shadehold::Characters::Survivor {

using Engine::Bounds;
using Engine::Vector3;

namespace {
// Drops the height, so a difference in floor level does not affect directions.
Vector3 Flat(Vector3 v) {
    return {v.x, 0, v.z};
}
}  // namespace

SurvivorAI::SurvivorAI(SurvivorAIDef def)
    : _survivor(def.survivor),
      _topCountSectionsChoose(def.topCountSectionsChoose),
      _waitTimeRange(def.waitTimeRange) {}

// The agent is set to plan without moving or turning the object, because two movers would pull the
// body in different directions.
void SurvivorAI::OnCreate() {
    // The body sits on the same object; a template adds the brain first (see Character).
    if (!_survivor) _survivor = GetComponent<Characters::Survivor::Survivor>();
    _navMeshAgent = GetComponent<Engine::NavMeshAgent>();
    if (Engine::NavMeshAgent* agent = _navMeshAgent.Get()) {
        // The body moves the object; the agent only plans.
        agent->updatePosition = false;
        agent->updateRotation = false;
    }
    _hunterLayerMask = Engine::Layers::GetMask({"Hunter", "Default"});
    if (Characters::Survivor::Survivor* survivor = _survivor.Get()) {
        survivor->OnDeath.Add(this, &SurvivorAI::OnSurvivorDeath);
    }
}

void SurvivorAI::OnDestroy() {
    if (Characters::Survivor::Survivor* survivor = _survivor.Get()) {
        survivor->OnDeath.Remove(this, &SurvivorAI::OnSurvivorDeath);
    }
}

void SurvivorAI::OnEnable() {
    if (!_firstEnable) return;
    // Cleared at once, so later enablings leave the agent as it is.
    _firstEnable = false;
    // Off and on again: the agent is placed afresh where the game mode put the bot.
    if (Engine::NavMeshAgent* agent = _navMeshAgent.Get()) {
        agent->SetEnabled(false);
        agent->SetEnabled(true);
    }
}

void SurvivorAI::OnSurvivorDeath() {
    // Kill sets IsDead before raising this event, so OnUpdate no longer steers the bot after the
    // agent goes off.
    if (Engine::NavMeshAgent* agent = _navMeshAgent.Get()) agent->SetEnabled(false);
}

void SurvivorAI::Initialize(Hunter::Hunter* hunter,
                            LevelOrganization::GameConfigurator& configurator) {
    _map = configurator.Map();
    // Emptied first, so a repeated call replaces the tasks instead of adding to them.
    _tasks.clear();
    for (LevelTasks::GameplayTask* task : configurator.Tasks()) _tasks.emplace_back(task);
    _hunter = hunter;
}

void SurvivorAI::Activate() {
    IsActive = true;
    if (Characters::Survivor::Survivor* survivor = _survivor.Get()) survivor->Activate();
}

// The chase and pause state is kept, so a later Activate resumes from it.
void SurvivorAI::Deactivate() {
    IsActive = false;
    if (Characters::Survivor::Survivor* survivor = _survivor.Get()) survivor->Deactivate();
}

void SurvivorAI::OnUpdate() {
    Characters::Survivor::Survivor* survivor = _survivor.Get();
    if (!IsActive || !survivor || survivor->IsDead) return;
    ProcessTimer();
    ProcessCurrentDestination();
    if (_chasing) {
        // Ends a pause at once, so a bot that spots the hunter while standing already runs in this
        // step.
        StopWaitTimer();
        const float now = Engine::Time::GameTime();
        // A scream at 12 s of game time holds back the next one until 17 s, even if the hunter
        // goes out of sight in between.
        if (IsSeeHunter() && now - _lastScreamTime >= ScreamInterval) {
            if (SurvivorVisual* visual = survivor->Visual()) visual->PlayScreamSound();
            _lastScreamTime = now;
        }
    }
    ProcessMoving();
}

void SurvivorAI::ProcessTimer() {
    if (!_waiting) {
        // The end mark lasts for one step: it is set when the pause runs out and cleared here on
        // the next.
        _timerEndThisFrame = false;
        return;
    }
    _waitTimer += Engine::Time::DeltaTime();
    if (_waitTimer >= _waitTime) {
        _waiting = false;
        _waitTimer = 0;
        _timerEndThisFrame = true;
    }
}

void SurvivorAI::ProcessCurrentDestination() {
    // The flight destination is chosen on first sight. Later sightings keep it until the bot
    // arrives, so it does not change course on every step.
    if (!_chasing && IsSeeHunter()) {
        _chasing = true;
        SetNewAgentDestination();
    }
    Engine::NavMeshAgent* agent = _navMeshAgent.Get();
    // An agent without a destination counts as arrived.
    const float remaining = agent ? agent->RemainingDistance() : 0;
    if (remaining <= ArrivalDistance) {
        // Still in sight on arrival means running on to another section; otherwise the flight is
        // over.
        if (IsSeeHunter()) {
            SetNewAgentDestination();
        } else {
            StopChasing();
        }
    }
}

// Also the arrival step of a wandering bot: the first call starts a pause, and the call in the
// step where the pause runs out picks the next destination.
void SurvivorAI::StopChasing() {
    _chasing = false;
    if (_timerEndThisFrame) {
        SetRandomDestination();
    } else {
        StartWaitTimer();
    }
}

void SurvivorAI::StartWaitTimer() {
    // Drawn again on every call: the pause ends once the time reaches the latest draw.
    _waiting = true;
    _waitTime = Engine::Random::Range(_waitTimeRange.Min, _waitTimeRange.Max);
}

void SurvivorAI::StopWaitTimer() {
    _waiting = false;
    _timerEndThisFrame = true;
    // The elapsed time is dropped, so the next pause counts from 0.
    _waitTimer = 0;
}

// Relies on OnUpdate having checked that the survivor exists.
void SurvivorAI::ProcessMoving() {
    Characters::Survivor::Survivor* survivor = _survivor.Get();
    if (_waiting) {
        survivor->Stop();
        return;
    }
    Engine::NavMeshAgent* agent = _navMeshAgent.Get();
    const Vector3 desired = agent ? agent->DesiredVelocity() : Vector3(0);
    const float length = Engine::Math::Magnitude(desired);
    // The agent supplies just the direction; the length is removed so that the survivor's own
    // speed applies.
    survivor->Move(length > Engine::Math::Epsilon ? desired / length : Vector3(0));
    // The agent does not move the object, so it must be told where the body really got to, or its
    // plan would drift away from it.
    if (agent) agent->SetNextPosition(survivor->GetTransform().Position());
    const Vector3 velocity = agent ? agent->Velocity() : Vector3(0);
    const float speed = Engine::Math::Magnitude(velocity);
    // Near standstill the direction is unreliable and the division could be by zero, so the bot
    // keeps its facing.
    if (speed > 0.01f) survivor->LookRotation(velocity / speed);
}

void SurvivorAI::SetRandomDestination() {
    // About 70% of the choices go to a random task. An empty list, a task that is gone or a failed
    // search for a point falls through to a map section.
    if (Engine::Random::Value() <= 0.7f && !_tasks.empty()) {
        LevelTasks::GameplayTask* task =
            _tasks[size_t(Engine::Random::Range(0, int(_tasks.size())))].Get();
        Vector3 point;
        if (task &&
            Tools::NavMeshHelper::RandomPoint(task->GetTransform().Position(), 2, point, 1, 10)) {
            SetDestination(point);
            return;
        }
    }
    MoveToRandomSection();
}

void SurvivorAI::MoveToRandomSection() {
    LevelOrganization::Map* map = _map.Get();
    _possibleSectionToMove = Extensions::ListExtension::OrderedByRandomKeys(
        map ? map->GridSections() : std::vector<Bounds>{});
    SetDestination(ChooseSectionAndGetDestination(_possibleSectionToMove));
}

// The farthest sections are picked first and shuffled afterwards, so the bot does not always run
// to the very farthest one.
void SurvivorAI::SetNewAgentDestination() {
    _possibleSectionToMove = Extensions::ListExtension::OrderedByRandomKeys(
        GetPossibleSectionsToMove(_topCountSectionsChoose));
    SetDestination(ChooseSectionAndGetDestination(_possibleSectionToMove));
}

std::vector<Bounds> SurvivorAI::GetPossibleSectionsToMove(int topCount) const {
    LevelOrganization::Map* map = _map.Get();
    Hunter::Hunter* hunter = _hunter.Get();
    if (!map || !hunter) return {};
    const Vector3 hunterPosition = hunter->GetTransform().Position();
    std::vector<Bounds> allowed;
    for (const Bounds& section : map->GridSections()) {
        if (IsSectionNotBehindHunter(section)) allowed.push_back(section);
    }
    // Farthest first; sections at equal distance keep the map's order.
    std::stable_sort(allowed.begin(), allowed.end(), [&](const Bounds& a, const Bounds& b) {
        return Engine::Math::Distance(a.center, hunterPosition) >
               Engine::Math::Distance(b.center, hunterPosition);
    });
    // With five allowed sections and a topCount of 3, the three farthest remain; with two allowed,
    // both do, and a negative topCount leaves none.
    allowed.resize(size_t(std::clamp(topCount, 0, int(allowed.size()))));
    return allowed;
}

// With the hunter at the origin and the bot at (0, 0, 5), a section at (3, 0, 4) gives a dot
// product of 0.8 and is allowed, while one at (0, 0, -10) gives -1 and is refused. A section
// exactly to the side gives 0 and is refused too.
bool SurvivorAI::IsSectionNotBehindHunter(const Bounds& section) const {
    Hunter::Hunter* hunter = _hunter.Get();
    if (!hunter) return false;
    const Vector3 hunterPosition = Flat(hunter->GetTransform().Position());
    const Vector3 a = Engine::Math::Normalize(hunterPosition - Flat(section.center));
    const Vector3 b = Engine::Math::Normalize(hunterPosition - Flat(GetTransform().Position()));
    return glm::dot(a, b) > 0;
}

// Takes the first section that yields a point, so the caller's order decides. If none does, or the
// list is empty, the result is the zero vector and _chosenSection keeps its old value.
Vector3 SurvivorAI::ChooseSectionAndGetDestination(const std::vector<Bounds>& sections) {
    for (const Bounds& section : sections) {
        const Vector3 point{section.center.x, section.Min().y, section.center.z};
        Vector3 result;
        if (Tools::NavMeshHelper::RandomPoint(point, 1, result, 1, 10)) {
            _chosenSection = section;
            return result;
        }
    }
    return Vector3(0);
}

void SurvivorAI::SetDestination(Vector3 destination) {
    if (Engine::NavMeshAgent* agent = _navMeshAgent.Get()) agent->SetDestination(destination);
}

bool SurvivorAI::IsSeeHunter() const {
    Hunter::Hunter* hunter = _hunter.Get();
    if (!hunter) return false;
    const Vector3 origin = GetTransform().Position() + Vector3(0, 1, 0);
    const Vector3 direction =
        Engine::Math::Normalize(Flat(hunter->GetTransform().Position() - origin));
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(origin, direction, hit, Engine::Physics::Infinity,
                                  _hunterLayerMask, Engine::QueryTriggers::Ignore)) {
        return false;
    }
    // The mask lets both walls and the hunter stop the ray, so the layer of what it met tells a
    // clear view from a blocked one.
    return hit.collider->Layer() == Engine::Layers::NameToLayer("Hunter");
}

}  // namespace Shadehold::Characters::Survivor
