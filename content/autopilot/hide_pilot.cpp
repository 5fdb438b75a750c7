#include "content/autopilot/hide_pilot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/button.h"
#include "game/interface/gameplay/gameplay_page.h"

namespace Shadehold::Autopilot {
namespace {

constexpr float TaskReach = 1.2f;          // metres, as the label prints: close enough to work
constexpr float TaskAimTolerance = 2.5f;   // degrees
constexpr double AimPatienceSeconds = 0.8; // a bar that does not fill this long is aimed again
constexpr float SafeMargin = 2;            // metres beyond the flee distance where running stops
constexpr float LookTolerance = 8;         // degrees: an arrow this near the middle is faced
constexpr float ExploredRadius = 2;        // metres: a place this close has been walked to
constexpr float ArrowWalk = 6;             // metres walked along an arrow before looking again

}  // namespace

void HidePilot::Frame(PilotWorld& world) {
    if (!world.senses.Controllable()) {
        world.controls.ReleaseAll();
        return;
    }
    Perceive(world);
    const double now = world.senses.Now();
    if (now >= _nextDecision) {
        _nextDecision = now + world.skill.reactionSeconds;
        Decide(world);
    }
    Act(world);
}

void HidePilot::Perceive(PilotWorld& world) {
    const Perception& senses = world.senses;
    const double now = senses.Now();
    for (const TaskCue& cue : senses.Tasks()) {
        if (cue.onScreen) _taskPlaces[cue.index] = cue.guessedAt;
    }
    // One threat at a time: the hunter seen, else its loudest sound.
    std::optional<Engine::Vector3> cue;
    if (!senses.Seen().empty()) {
        cue = senses.Seen().front().at;
    } else {
        float loudest = 0;
        for (const HeardSound& sound : senses.Heard()) {
            if (sound.kind == SoundKind::Hunter && sound.placed && sound.loudness > loudest) {
                loudest = sound.loudness;
                cue = sound.guessedAt;
            }
        }
        // The alarm says it is near and in sight, not where: a person looks where it was.
        if (!cue && senses.AlarmOn() && now - _threatTime < world.skill.memorySeconds * 2) {
            cue = _threatAt;
        }
    }
    if (!cue) return;
    // A fresh cue is taken in, or missed, by attention.
    if (now - _threatTime > world.skill.memorySeconds) {
        _noticed = world.dice.Chance(world.skill.noticeChance);
        _noticedAt = now;
    } else if (!_noticed && now - _noticedAt > world.skill.reactionSeconds) {
        _noticed = world.dice.Chance(world.skill.noticeChance);
        _noticedAt = now;
    }
    _threatAt = *cue;
    _threatTime = now;
}

bool HidePilot::Threatened(const PilotWorld& world) const {
    const double now = world.senses.Now();
    return world.senses.HuntOn() && _noticed && now - _threatTime <= world.skill.memorySeconds &&
           now - _noticedAt >= world.skill.reactionSeconds;
}

void HidePilot::Decide(PilotWorld& world) {
    const Perception& senses = world.senses;
    const double now = senses.Now();
    if (now < _hesitateUntil) return;
    if (world.dice.Chance(world.skill.hesitationChance)) {
        _hesitateUntil = now + world.skill.hesitationSeconds;
        return;
    }
    const Engine::Vector3 at = senses.Eye();
    const float hunterDistance = FlatDistance(_threatAt, at);
    const float safeDistance = world.skill.fleeDistance + (_goal == Goal::Flee ? SafeMargin : 0);
    // The alarm says the hunter is near and has the player in sight: a practised player runs
    // on until it stops, wherever the hunter seemed to be.
    const bool alarmed = senses.AlarmOn() && world.skill.knowsLayout && _noticed;
    if (Threatened(world) && (hunterDistance < safeDistance || alarmed)) {
        if (hunterDistance < world.skill.powerUpDistance && now - _threatTime < 0.1) {
            FirePowerUp(world, std::abs(YawTo(senses.Facing(), _threatAt - at)) < 10);
        }
        if (_goal != Goal::Flee || !world.route.HasGoal() ||
            FlatDistance(world.route.Goal(), _threatAt) < FlatDistance(world.route.Goal(), at) ||
            FlatDistance(world.route.Goal(), at) < 1.5f) {
            ChooseFleeGoal(world);
        }
        return;
    }
    if (_goal == Goal::Flee) _goal = Goal::None;
    _armedWaiting = false;
    if (senses.HoldsKey()) {
        if (const std::optional<Engine::Vector3> exit = senses.ExitPlace()) {
            _goal = Goal::Exit;
            world.route.SetGoal(*exit);
        } else if (_goal != Goal::Look && _goal != Goal::Explore) {
            // Where is the way out? Look around first, then walk on.
            _goal = Goal::Look;
            _lookBearing = 0;
            _turned = 0;
        }
        return;
    }
    const bool working = _goal == Goal::Task &&
                         std::any_of(senses.Tasks().begin(), senses.Tasks().end(),
                                     [this](const TaskCue& cue) { return cue.index == _task; });
    if (!working) ChooseTask(world);
}

bool HidePilot::FirePowerUp(PilotWorld& world, bool facingHunter) {
    if (!world.senses.PowerUpsUsable()) return false;
    const PowerUpCue* chosen = nullptr;
    int chosenRank = 0;
    for (const PowerUpCue& cue : world.senses.PowerUps()) {
        if (!cue.button->IsInteractable() || cue.running) continue;
        // An aimed kind only helps with the hunter in front (it fires on facing); a steady
        // player keeps it for then and first takes what hides or speeds it away.
        int rank = cue.aimed ? (facingHunter ? 3 : 1) : 2;
        if (world.skill.skill < 0.5f) rank = 1;  // whatever comes first
        if (rank > chosenRank) {
            chosen = &cue;
            chosenRank = rank;
        }
    }
    if (!chosen || !world.controls.Tap(*chosen->button)) return false;
    _armedWaiting = chosen->aimed;
    return true;
}

void HidePilot::ChooseFleeGoal(PilotWorld& world) {
    const Perception& senses = world.senses;
    const Engine::Vector3 at = senses.Eye();
    std::vector<Engine::Vector3> places;
    std::vector<float> costs;
    const float hunterFromMe = FlatDistance(_threatAt, at);
    for (bool cornered : {false, true}) {
        for (size_t i = 0; i < senses.Places().size(); ++i) {
            if (!senses.Known(i)) continue;
            const Engine::Vector3 place = senses.Places()[i];
            const float fromHunter = FlatDistance(place, _threatAt);
            const float fromMe = FlatDistance(place, at);
            if (fromMe < 2) continue;
            // A place behind the hunter is no refuge: the way there runs past it.
            if (!cornered && fromHunter < hunterFromMe + 2) continue;
            places.push_back(place);
            costs.push_back(-fromHunter + (cornered ? 0 : 0.3f * fromMe));
        }
        if (!places.empty()) break;
    }
    if (places.empty()) {
        // Nothing known yet: straight away from it.
        const Engine::Vector3 away = at - _threatAt;
        places.push_back(senses.OnFloor(at + (glm::length(away) > 1e-3f ? glm::normalize(away)
                                                                         : senses.Facing()) * 6.0f));
        costs.push_back(0);
    }
    const int chosen = ChooseByCost(world, costs);
    if (chosen < 0) return;
    _goal = Goal::Flee;
    world.route.SetGoal(places[size_t(chosen)]);
}

void HidePilot::ChooseTask(PilotWorld& world) {
    const Perception& senses = world.senses;
    const Engine::Vector3 at = senses.Eye();
    std::vector<int> known;
    std::vector<float> costs;
    const TaskCue* nearestArrow = nullptr;
    for (const TaskCue& cue : senses.Tasks()) {
        const auto place = _taskPlaces.find(cue.index);
        if (place == _taskPlaces.end()) {
            if (!nearestArrow || std::abs(cue.bearing) < std::abs(nearestArrow->bearing)) {
                nearestArrow = &cue;
            }
            continue;
        }
        known.push_back(cue.index);
        // A task next to where the hunter was last perceived waits for later.
        const bool risky = senses.Now() - _threatTime <= world.skill.memorySeconds * 3 &&
                           _noticed && FlatDistance(place->second, _threatAt) < world.skill.fleeDistance;
        costs.push_back(senses.WayLength(at, place->second) + (risky ? 50.0f : 0.0f));
    }
    const int chosen = ChooseByCost(world, costs);
    if (chosen >= 0) {
        if (_goal != Goal::Task || _task != known[size_t(chosen)]) {
            _task = known[size_t(chosen)];
            _goal = Goal::Task;
            _aimError = world.dice.Signed() * world.skill.aimErrorDegrees;
            _lastProgress = 0;
            _lastProgressTime = senses.Now();
            world.route.SetGoal(_taskPlaces[_task]);
        }
        return;
    }
    if (nearestArrow) {
        if (std::abs(nearestArrow->bearing) < LookTolerance) {
            // Faced, and still no label: the task is behind a wall. Walk the way the arrow
            // points, round what stands in the way, and look again.
            _goal = Goal::Explore;
            _explore = -1;
            world.route.SetGoal(senses.OnFloor(at + senses.Facing() * ArrowWalk));
            return;
        }
        // No task's place known: turn the way its arrow points until its label shows.
        _goal = Goal::Look;
        _lookBearing = nearestArrow->bearing;
        return;
    }
    _goal = Goal::None;
}

void HidePilot::ChooseExplore(PilotWorld& world) {
    const Perception& senses = world.senses;
    const Engine::Vector3 at = senses.Eye();
    if (_visited.size() != senses.Places().size()) _visited.assign(senses.Places().size(), false);
    std::vector<int> open;
    std::vector<float> costs;
    for (size_t i = 0; i < senses.Places().size(); ++i) {
        if (!senses.Known(i) || _visited[i]) continue;
        open.push_back(int(i));
        costs.push_back(-FlatDistance(senses.Places()[i], at));  // far off: new ground
    }
    if (open.empty()) {
        _visited.assign(senses.Places().size(), false);
        return;
    }
    const int chosen = ChooseByCost(world, costs);
    _explore = open[size_t(chosen)];
    _goal = Goal::Explore;
    world.route.SetGoal(senses.Places()[size_t(_explore)]);
}

void HidePilot::Act(PilotWorld& world) {
    const Perception& senses = world.senses;
    if (senses.Now() < _hesitateUntil) {
        world.controls.StopWalking();
        world.controls.StopTurning();
        return;
    }
    switch (_goal) {
        case Goal::None:
            world.controls.StopWalking();
            world.controls.StopTurning();
            return;
        case Goal::Look: {
            world.controls.StopWalking();
            if (senses.HoldsKey()) {
                if (senses.ExitPlace()) {
                    _nextDecision = 0;
                    return;
                }
                // Turn on the spot once round; then walk to new ground and look again.
                const float step = world.skill.turnDegreesPerSecond * world.frameTime;
                TurnBy(world, 60);
                _turned += step * 0.5f;
                if (_turned > 360) ChooseExplore(world);
                return;
            }
            if (std::abs(_lookBearing) < LookTolerance) {
                world.controls.StopTurning();
                _nextDecision = 0;
                return;
            }
            TurnBy(world, _lookBearing);
            // The arrow moves as the view turns: read it again.
            for (const TaskCue& cue : senses.Tasks()) {
                if (!cue.onScreen && std::abs(cue.bearing - _lookBearing) < 30) {
                    _lookBearing = cue.bearing;
                }
                if (cue.onScreen) _nextDecision = 0;
            }
            return;
        }
        case Goal::Explore:
            if (WalkRoute(world, ExploredRadius, world.dice.Signed() * world.skill.thumbErrorDegrees)) {
                if (_explore >= 0 && size_t(_explore) < _visited.size()) _visited[size_t(_explore)] = true;
                _goal = Goal::Look;
                _turned = 0;
            }
            return;
        case Goal::Flee:
            if (_armedWaiting) {
                // Armed: turn to the hunter and let it walk into the cone.
                world.controls.StopWalking();
                FacePoint(world, _threatAt, 0, 3);
                return;
            }
            WalkRoute(world, 1.0f, world.dice.Signed() * world.skill.thumbErrorDegrees);
            return;
        case Goal::Exit:
            WalkRoute(world, 0.1f, world.dice.Signed() * world.skill.thumbErrorDegrees);
            return;
        case Goal::Task:
            WorkTask(world);
            return;
    }
}

void HidePilot::WorkTask(PilotWorld& world) {
    const Perception& senses = world.senses;
    const TaskCue* cue = nullptr;
    for (const TaskCue& open : senses.Tasks()) {
        if (open.index == _task) cue = &open;
    }
    if (!cue) {
        _goal = Goal::None;
        _nextDecision = 0;
        return;
    }
    if (cue->onScreen) {
        _taskPlaces[_task] = cue->guessedAt;
        if (FlatDistance(world.route.Goal(), cue->guessedAt) > 1.0f) world.route.SetGoal(cue->guessedAt);
    }
    const bool near = cue->onScreen ? cue->distance < TaskReach
                                    : FlatDistance(_taskPlaces[_task], senses.Eye()) < TaskReach;
    if (!near) {
        WalkRoute(world, 0.2f, world.dice.Signed() * world.skill.thumbErrorDegrees);
        return;
    }
    world.controls.StopWalking();
    if (!cue->onScreen) {
        TurnBy(world, cue->bearing);
        return;
    }
    const float error = cue->bearing + _aimError;
    if (std::abs(error) > TaskAimTolerance) {
        TurnBy(world, error);
    } else {
        world.controls.StopTurning();
    }
    // Off target: a player notices the bar not filling and corrects the aim.
    const float progress = senses.TaskProgress().value_or(0);
    if (progress > _lastProgress) {
        _lastProgressTime = senses.Now();
    } else if (senses.Now() - _lastProgressTime > AimPatienceSeconds) {
        _lastProgressTime = senses.Now();
        _aimError *= 0.4f * world.dice.Signed();
        // Still nothing: a step closer.
        if (std::abs(_aimError) < 1) {
            if (auto* joystick = world.page.MoveJoystick()) {
                world.controls.Walk(*joystick, senses.Facing(), senses.Facing(), 0.4f);
            }
        }
    }
    _lastProgress = progress;
}

}  // namespace Shadehold::Autopilot
