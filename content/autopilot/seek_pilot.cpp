#include "content/autopilot/seek_pilot.h"

#include <algorithm>
#include <cmath>

namespace Shadehold::Autopilot {
namespace {

constexpr float PlaceSearchedRadius = 2;  // metres: a place this close counts as searched
constexpr float PreyReachedRadius = 1.2f; // metres: at the last sighting, and nothing there
// How much nearer a place at the edge of the known map seems to a player who is still
// learning it.
constexpr float FrontierPull = 8;

}  // namespace

void SeekPilot::Frame(PilotWorld& world) {
    if (!world.senses.Controllable() || !world.senses.HuntOn()) {
        world.controls.ReleaseAll();
        return;
    }
    const double now = world.senses.Now();
    if (now >= _nextDecision) {
        _nextDecision = now + world.skill.reactionSeconds;
        Decide(world);
    }
    if (now < _hesitateUntil) {
        world.controls.StopWalking();
        world.controls.StopTurning();
        return;
    }
    const float thumb = world.dice.Signed() * world.skill.thumbErrorDegrees;
    if (_prey) {
        // A survivor in view is followed as it moves, between decisions too.
        const std::vector<Sighting>& seen = world.senses.Seen();
        if (_preySeen && !seen.empty()) {
            const Sighting* nearest = &seen.front();
            for (const Sighting& s : seen) {
                if (FlatDistance(s.at, *_prey) < FlatDistance(nearest->at, *_prey)) nearest = &s;
            }
            if (FlatDistance(nearest->at, *_prey) < 2) _prey = nearest->at;
        }
        world.route.SetGoal(*_prey);
        if (WalkRoute(world, _preySeen ? 0.0f : PreyReachedRadius, thumb) && !_preySeen) {
            _prey.reset();  // nothing where it was: search on
            _place = -1;
        }
        return;
    }
    const bool arrived = world.route.HasGoal() && WalkRoute(world, PlaceSearchedRadius, thumb);
    if (!world.route.HasGoal() || arrived) {
        if (_place >= 0 && size_t(_place) < _searched.size()) _searched[size_t(_place)] = true;
        ChoosePlace(world);
    }
}

void SeekPilot::Decide(PilotWorld& world) {
    const Perception& senses = world.senses;
    const double now = senses.Now();
    if (now < _hesitateUntil) return;
    if (world.dice.Chance(world.skill.hesitationChance)) {
        _hesitateUntil = now + world.skill.hesitationSeconds;
        return;
    }
    _preySeen = false;
    const Sighting* nearest = nullptr;
    for (const Sighting& s : senses.Seen()) {
        if (!nearest || s.distance < nearest->distance) nearest = &s;
    }
    // A new figure is noticed, or not, by attention; one already chased stays in mind.
    if (nearest && (_prey || world.dice.Chance(world.skill.noticeChance))) {
        _prey = nearest->at;
        _preyTime = now;
        _preySeen = true;
        return;
    }
    if (_prey && now - _preyTime > world.skill.memorySeconds) _prey.reset();
    if (_prey) return;
    // Light steps or a scream: walk towards where they seemed to come from.
    const HeardSound* loudest = nullptr;
    for (const HeardSound& sound : senses.Heard()) {
        if (sound.kind != SoundKind::Survivor || !sound.placed) continue;
        if (!loudest || sound.loudness > loudest->loudness) loudest = &sound;
    }
    if (loudest && world.dice.Chance(world.skill.noticeChance)) {
        _prey = senses.OnFloor(loudest->guessedAt);
        _preyTime = now;
    }
}

void SeekPilot::ChoosePlace(PilotWorld& world) {
    const Perception& senses = world.senses;
    const std::vector<Engine::Vector3>& places = senses.Places();
    if (places.empty()) return;
    if (_searched.size() != places.size()) {
        _searched.assign(places.size(), false);
        _spacing = 1e9f;
        for (size_t i = 0; i < places.size(); ++i) {
            for (size_t j = i + 1; j < places.size(); ++j) {
                _spacing = std::min(_spacing, std::max(FlatDistance(places[i], places[j]), 0.5f));
            }
        }
    }
    const Engine::Vector3 at = senses.Eye();
    std::vector<int> open;
    std::vector<float> costs;
    for (int round = 0; round < 2 && open.empty(); ++round) {
        if (round == 1) std::fill(_searched.begin(), _searched.end(), false);
        for (size_t i = 0; i < places.size(); ++i) {
            if (_searched[i] || !senses.Known(i)) continue;
            // A known place beside an unknown one shows more of the map from there.
            bool frontier = false;
            for (size_t j = 0; j < places.size() && !frontier; ++j) {
                frontier = !senses.Known(j) && FlatDistance(places[i], places[j]) < _spacing * 1.6f;
            }
            open.push_back(int(i));
            costs.push_back(FlatDistance(places[i], at) - (frontier ? FrontierPull : 0));
        }
    }
    const int chosen = ChooseByCost(world, costs);
    if (chosen < 0) {
        // Nothing known yet: ahead, where the camera looks.
        world.route.SetGoal(senses.OnFloor(at + senses.Facing() * 6.0f));
        _place = -1;
        return;
    }
    _place = open[size_t(chosen)];
    world.route.SetGoal(places[size_t(_place)]);
}

}  // namespace Shadehold::Autopilot
