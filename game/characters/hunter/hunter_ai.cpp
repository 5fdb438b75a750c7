/*
 * Runs the bot frame by frame: choose a survivor, send the agent towards it, pass the agent's
 * velocities to the body, then update the sounds. ChooseTargetSurvivor leaves its result in
 * _targetSurvivor and the choice of the frame before in _prevTargetSurvivor; the sound methods
 * read these, so they must run after it, once per frame. Initialize has to supply the survivors
 * and Activate has to be called before OnUpdate can hunt.
 */
#include "game/characters/hunter/hunter_ai.h"

#include <algorithm>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "game/characters/hunter/hunter.h"
#include "game/characters/hunter/hunter_visual.h"
#include "game/characters/survivor/player_survivor.h"
#include "game/characters/survivor/survivor.h"
#include "game/characters/survivor/survivor_visual.h"

namespace Shadehold::Characters::Hunter {

using Engine::Vector3;
namespace SurvivorSide = Characters::Survivor;
using SurvivorSide::Survivor;

HunterAI::HunterAI(HunterAIDef def)
    : _turnSpeed(def.turnSpeed),
      _playerTriggerDistance(def.playerTriggerDistance),
      _playerChaseDistance(def.playerChaseDistance) {}

void HunterAI::OnCreate() {
    _navMeshAgent = GetComponent<Engine::NavMeshAgent>();
    _characterController = GetComponent<Engine::CharacterController>();
    _hunter = GetComponent<Characters::Hunter::Hunter>();
    if (Engine::NavMeshAgent* agent = _navMeshAgent.Get()) {
        // The body moves the object; the agent only plans.
        agent->updatePosition = false;
        agent->updateRotation = false;
    }
    _survivorLayerMask = Engine::Layers::GetMask({"Survivor", "Default"});
}

void HunterAI::OnEnable() {
    // The agent is switched off and on once, at the first enable; later enables leave it alone.
    if (!_firstEnable) return;
    _firstEnable = false;
    if (Engine::NavMeshAgent* agent = _navMeshAgent.Get()) {
        agent->SetEnabled(false);
        agent->SetEnabled(true);
    }
}

void HunterAI::OnStart() {
    // The hunting loop plays from the start of the level, the hiding phase included. Not at
    // the first enable: the mode shows the chapter's skin, whose clip this is, only after it
    // has made the hunter.
    Characters::Hunter::Hunter* hunter = _hunter.Get();
    if (HunterVisual* visual = hunter ? hunter->Visual() : nullptr) visual->PlayHuntingSound();
}

void HunterAI::Initialize(const std::vector<Survivor*>& survivors) {
    _survivors.assign(survivors.begin(), survivors.end());
    // Cleared first, so a second call with a list that has no player does not keep the old one.
    // The player also stays in _survivors; IsSurvivorNotPlayerAndValid filters it out later.
    _playerSurvivor.Reset();
    for (Survivor* survivor : survivors) {
        if (auto* player =
                survivor ? survivor->GetComponent<SurvivorSide::PlayerSurvivor>() : nullptr) {
            _playerSurvivor = player;
            break;
        }
    }
}

void HunterAI::Activate() {
    IsActive = true;
    if (Characters::Hunter::Hunter* hunter = _hunter.Get()) hunter->Activate();
}

void HunterAI::Deactivate() {
    IsActive = false;
    if (Characters::Hunter::Hunter* hunter = _hunter.Get()) hunter->Deactivate();
}

Survivor* HunterAI::PlayerBody() const {
    SurvivorSide::PlayerSurvivor* player = _playerSurvivor.Get();
    return player ? player->Survivor() : nullptr;
}

float HunterAI::GetDistanceToSurvivor(const Survivor& survivor) const {
    return Engine::Math::Distance(GetTransform().Position(), survivor.GetTransform().Position());
}

// Infinity without a player makes both distance checks below false, so they need no null check.
float HunterAI::DistanceToPlayer() const {
    Survivor* player = PlayerBody();
    return player ? GetDistanceToSurvivor(*player) : Engine::Physics::Infinity;
}

bool HunterAI::IsPlayerInChaseDistance() const {
    return DistanceToPlayer() <= _playerChaseDistance;
}
bool HunterAI::IsPlayerInTriggerDistance() const {
    return DistanceToPlayer() <= _playerTriggerDistance;
}

bool HunterAI::IsSurvivorNotPlayerAndValid(const Survivor& survivor) const {
    Survivor* player = PlayerBody();
    const bool isPlayer = player && &player->GetGameObject() == &survivor.GetGameObject();
    return !survivor.IsDead && !isPlayer && !survivor.InvisibilityModeEnabled;
}

bool HunterAI::CanSeeSurvivor(const Survivor& survivor) const {
    const Vector3 from = AddY(GetTransform().Position(), 1);
    const Vector3 to = AddY(survivor.GetTransform().Position(), 1);
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(from, Engine::Math::Normalize(to - from), hit,
                                  Engine::Physics::Infinity, _survivorLayerMask)) {
        return false;
    }
    return hit.GetGameObject() == &survivor.GetGameObject();
}

void HunterAI::OnUpdate() {
    Characters::Hunter::Hunter* hunter = _hunter.Get();
    if (!IsActive || !hunter) return;
    ChooseTargetSurvivor();
    Engine::NavMeshAgent* agent = _navMeshAgent.Get();
    const Vector3 desired = agent ? agent->DesiredVelocity() : Vector3(0);
    // Move wants a unit vector or zero, so the wish is divided by its length: (3, 0, 4) has length
    // 5 and becomes (0.6, 0, 0.8). Up to Epsilon it counts as standing still, which also avoids
    // dividing by zero.
    const float length = Engine::Math::Magnitude(desired);
    // Refused by the body while stunned; the agent still follows the standing hunter.
    hunter->Move(length > Engine::Math::Epsilon ? desired / length : Vector3(0));
    // The agent does not move the object, so it is told where the body really got to; otherwise
    // its plan could run ahead of a hunter that is stunned or slower.
    if (agent) agent->SetNextPosition(hunter->GetTransform().Position());
    const Vector3 velocity = agent ? agent->Velocity() : Vector3(0);
    const float speed = Engine::Math::Magnitude(velocity);
    // Below 0.01 units per second there is no usable direction to divide out, so the hunter keeps
    // its facing.
    if (speed >= 0.01f) hunter->LookRotation(velocity / speed, _turnSpeed);
    ProcessChasingSoundForPlayer();
    ProcessHunterSounds();
}

// The list must not be empty. ChooseTargetSurvivor calls this only after ruling that out, and
// before it adds the player, so the pick is a bot.
Survivor* HunterAI::ChooseRandomSurvivor(const std::vector<Survivor*>& list) const {
    return list[size_t(Engine::Random::Range(0, int(list.size())))];
}

void HunterAI::ChooseTargetSurvivor() {
    std::vector<Survivor*> candidates;
    for (const auto& ref : _survivors) {
        if (Survivor* survivor = ref.Get(); survivor && IsSurvivorNotPlayerAndValid(*survivor)) {
            candidates.push_back(survivor);
        }
    }
    // Farthest first; each distance measured once.
    std::vector<std::pair<float, Survivor*>> byDistance;
    byDistance.reserve(candidates.size());
    for (Survivor* survivor : candidates) {
        byDistance.emplace_back(GetDistanceToSurvivor(*survivor), survivor);
    }
    // The order matters to ChooseNearestSeeingTarget, where the last match wins: with the farthest
    // first, the nearest bot in sight matches last.
    std::stable_sort(byDistance.begin(), byDistance.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = 0; i < candidates.size(); ++i) candidates[i] = byDistance[i].second;
    _prevTargetSurvivor = _targetSurvivor;
    Survivor* player = PlayerBody();

    if (candidates.empty()) {
        // With no bot left to hunt, the player is the target at any distance; null if there is no
        // player either.
        _targetSurvivor = player;
    } else {
        Survivor* target = _targetSurvivor.Get();
        if (!target || target->IsDead) target = ChooseRandomSurvivor(candidates);
        // Two distances keep the hunter from flickering between player and bots. With the defaults
        // 6 and 12, a player 8 units away is not yet a candidate while a bot is hunted, but is not
        // dropped for its distance once it is the target.
        const bool isPlayer = player && target == player;
        const bool playerVisible = player && !player->InvisibilityModeEnabled;
        if (isPlayer && !playerVisible) {
            target = ChooseRandomSurvivor(candidates);
        } else if (isPlayer) {
            if (!IsPlayerInChaseDistance()) {
                target = ChooseRandomSurvivor(candidates);
            } else {
                candidates.push_back(player);
            }
        } else if (playerVisible && IsPlayerInTriggerDistance()) {
            candidates.push_back(player);
        }
        _targetSurvivor = target;
        ChooseNearestSeeingTarget(candidates);
    }

    Survivor* target = _targetSurvivor.Get();
    Engine::NavMeshAgent* agent = _navMeshAgent.Get();
    if (target && agent) agent->SetDestination(target->GetTransform().Position());
}

void HunterAI::ChooseNearestSeeingTarget(const std::vector<Survivor*>& list) {
    Survivor* chosen = _targetSurvivor.Get();
    if (!chosen) return;
    // Stays the distance of the target at entry while each match overwrites the target. With the
    // target at 9, bots at 8 and 5 and the player at 6, all in sight, the choice moves to 8, to 5
    // and then to the player, who is last in the list and so wins over the nearer bot.
    const float d0 = GetDistanceToSurvivor(*chosen);
    for (Survivor* candidate : list) {
        // The distance first: it is cheap, the sight ray is not.
        if (candidate != _targetSurvivor.Get() && GetDistanceToSurvivor(*candidate) < d0 &&
            CanSeeSurvivor(*candidate)) {
            _targetSurvivor = candidate;
        }
    }
}

// The flag makes the panic sound start and stop only on a change. With the player as target it
// starts within 10 units and stops at 11, although the default chase distance of 12 still allows
// the target.
void HunterAI::ProcessChasingSoundForPlayer() {
    Survivor* player = PlayerBody();
    if (!player) return;
    const bool targetIsPlayer = _targetSurvivor.Get() == player;
    const bool near = DistanceToPlayer() <= ChaseDistance;
    SurvivorSide::SurvivorVisual* visual = player->Visual();
    if (targetIsPlayer && near && !_chasingPlayer) {
        _chasingPlayer = true;
        if (visual) visual->PlayPanicSound(true);
    }
    if ((!targetIsPlayer || !near) && _chasingPlayer) {
        _chasingPlayer = false;
        if (visual) visual->PlayPanicSound(false);
    }
}

void HunterAI::ProcessHunterSounds() {
    Characters::Hunter::Hunter* hunter = _hunter.Get();
    HunterVisual* visual = hunter ? hunter->Visual() : nullptr;
    if (!visual) return;
    Survivor* target = _targetSurvivor.Get();
    // The chasing clip starts only in the frame of a switch to a near target. Once it has ended
    // and the source is silent, the other branch brings the hunting loop back.
    if (target && GetDistanceToSurvivor(*target) <= ChaseDistance &&
        target != _prevTargetSurvivor.Get()) {
        visual->PlayChasingSound();
    } else if (!visual->IsSomethingPlaying()) {
        visual->PlayHuntingSound();
    }
}

}  // namespace Shadehold::Characters::Hunter
