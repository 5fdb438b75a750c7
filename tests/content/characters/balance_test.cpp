// The tuning's balance on a shipped level, headless and seeded: the hunter bot against one
// survivor that either stands still in the open or keeps away from the hunter. As in a
// round, the survivor has the hiding time before the hunter starts. One that stands still is
// caught well within the play time; one that flees well lives clearly longer. The same
// harness checks that each bot's brain runs its frame before its body.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

#include "content/characters/character_templates.h"
#include "content/characters/headless_cast.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "game/characters/hunter/hunter.h"
#include "game/characters/hunter/hunter_ai.h"
#include "game/characters/survivor/survivor.h"
#include "game/characters/survivor/survivor_ai.h"
#include "game/game_data/survivor_config.h"
#include "game/level_flow/map.h"
#include "game/level_flow/nav_mesh_helper.h"

using namespace Engine;
using namespace Shadehold;

namespace {

const std::filesystem::path Assets = SHADEHOLD_ASSETS_DIR;
constexpr std::string_view BalanceLevel = "level_05.json";

// A player who flees well, scripted: it always knows where the hunter is and runs over the
// mesh to a place it reaches well before the hunter, keeping to it until it arrives or its
// way turns towards the near hunter.
class KeepAway final : public Component {
public:
    KeepAway(Characters::Survivor::Survivor& body, Transform& hunter, Bounds area)
        : _body(&body), _hunter(&hunter), _area(area) {}

    void OnCreate() override { _agent = GetComponent<NavMeshAgent>(); }

    void OnUpdate() override {
        if (_body->IsDead || !_agent) return;
        const Vector3 self = GetTransform().Position();
        const Vector3 toHunter = _hunter->Position() - self;
        Vector3 desired = _agent->DesiredVelocity();
        const float length = Math::Magnitude(desired);
        if (length > Math::Epsilon) desired /= length;
        const bool nearHunter = Math::Magnitude(toHunter) < AlertDistance;
        _replanIn -= Time::DeltaTime();
        const bool arrived = !_agent->PathPending() && _agent->RemainingDistance() < 0.5f;
        if (arrived || (nearHunter && _replanIn <= 0)) {
            ChooseDestination(self, arrived);
            _replanIn = ReplanInterval;
        }
        if (length > Math::Epsilon) {
            _body->Move(desired);
            _body->LookRotation(desired);
        } else {
            _body->Stop();
        }
        _agent->SetNextPosition(GetTransform().Position());
    }

private:
    static constexpr float AlertDistance = 12;
    static constexpr float ReplanInterval = 0.5f;
    static constexpr float MinimumLeg = 8;  // metres: no dithering on the spot
    static constexpr int Samples = 32;
    static constexpr float ClearDistance = 5;
    static constexpr float Hysteresis = 3;  // metres of lead

    // The sample with the largest lead over the hunter (its way there over the mesh minus
    // the survivor's), avoiding ways that pass near the hunter; the current destination is
    // kept unless another is clearly better.
    void ChooseDestination(Vector3 self, bool arrived) {
        const Vector3 hunter = _hunter->Position();
        float best = arrived ? -1e9f : Lead(self, _agent->Destination(), hunter) + Hysteresis;
        Vector3 bestPoint = _agent->Destination();
        for (int i = 0; i < Samples; ++i) {
            Vector3 point;
            if (!Tools::NavMeshHelper::RandomPoint(_area.center, _area.Extents().x, point, 2, 5))
                continue;
            const float lead = Lead(self, point, hunter);
            if (lead > best) {
                best = lead;
                bestPoint = point;
            }
        }
        if (arrived || bestPoint != _agent->Destination()) _agent->SetDestination(bestPoint);
    }

    float Lead(Vector3 self, Vector3 point, Vector3 hunter) const {
        const NavMesh& mesh = Runtime::Current().GetService<NavMesh>();
        NavMeshPath mine, theirs;
        if (!mesh.CalculatePath(self, point, mine) || !mesh.CalculatePath(hunter, point, theirs)) {
            return -1e9f;
        }
        if (mine.Length() < MinimumLeg) return -1e6f;
        return theirs.Length() - mine.Length() - (PassesNear(mine, hunter) ? 1000.0f : 0.0f);
    }

    static bool PassesNear(const NavMeshPath& path, Vector3 hunter) {
        for (size_t i = 1; i < path.corners.size(); ++i) {
            const Vector3 a = path.corners[i - 1], ab = path.corners[i] - a;
            const float lengthSquared = glm::dot(ab, ab);
            const float t = lengthSquared > 0
                                ? std::clamp(glm::dot(hunter - a, ab) / lengthSquared, 0.0f, 1.0f)
                                : 0;
            if (Math::Distance(hunter, a + ab * t) < ClearDistance) return true;
        }
        return false;
    }

    Characters::Survivor::Survivor* _body;
    Transform* _hunter;
    Bounds _area;
    NavMeshAgent* _agent = nullptr;
    float _replanIn = 0;
};

enum class Escape { StandStill, BotBrain, KeepAway };

// One headless round: the level built, the cast placed, the survivor active.
class Round {
public:
    Round(uint64_t seed, Escape escape, float frameTime = 1.0f / 60.0f)
        : _runtime({.seed = seed, .frameTime = frameTime}) {
        std::vector<std::string> errors;
        _round = Content::StartHeadlessRound(Assets, BalanceLevel,
                                             {.survivorBots = 1,
                                              .survivorsThink = escape == Escape::BotBrain,
                                              .activateHunter = false},
                                             errors);
        if (!_round) ADD_FAILURE() << ::testing::PrintToString(errors);
        if (escape == Escape::KeepAway) {
            // It plays the player: the player's tuning, and no brain but the script.
            Survivor().Initialize(*Game().PlayerSurvivorConfig());
            Survivor().GetGameObject().AddComponent<KeepAway>(Survivor(), Hunter().GetTransform(),
                                                              _round->level.map->Bounds());
        }
    }

    Runtime& runtime() { return _runtime; }
    const GameData::GameConfig& Game() const { return *_round->tuning->gameConfig; }
    Characters::Survivor::Survivor& Survivor() { return *_round->cast.survivors[0]->Survivor(); }
    Characters::Hunter::Hunter& Hunter() { return *_round->cast.hunter->Hunter(); }

    void Step(float seconds) {
        const int frames = int(seconds / _runtime.Settings().frameTime);
        for (int frame = 0; frame < frames && !Survivor().IsDead; ++frame) _runtime.Step();
    }
    void StartHunter() { _round->cast.hunter->Activate(); }

    // The hiding time, then seconds from the hunter's start until the survivor dies, or the
    // play time when it lives through it.
    float SecondsToCatch() {
        Step(Game().HideGameModeConfig().TimeToHide);
        StartHunter();
        const float start = Time::GameTime();
        const float playTime = Game().HideGameModeConfig().TotalPlayTime;
        Step(playTime);
        return Survivor().IsDead ? Time::GameTime() - start : playTime;
    }

private:
    Runtime _runtime;
    std::unique_ptr<Content::HeadlessRound> _round;
};

float Mean(const std::vector<float>& values) {
    return std::accumulate(values.begin(), values.end(), 0.0f) / float(values.size());
}

const std::vector<uint64_t> Seeds{1, 2, 3, 4, 5, 6};

std::vector<float> CatchTimes(Escape escape) {
    std::vector<float> times;
    for (uint64_t seed : Seeds) times.push_back(Round(seed, escape).SecondsToCatch());
    return times;
}

void Report(const char* what, const std::vector<float>& times) {
    std::string line;
    for (float t : times) line += std::to_string(t).substr(0, 5) + " s  ";
    std::printf("%s: %s(mean %.1f s)\n", what, line.c_str(), Mean(times));
    ::testing::Test::RecordProperty(what, line);
}

float PlayTime() {
    return Round(1, Escape::StandStill).Game().HideGameModeConfig().TotalPlayTime;
}

const std::vector<float>& StandingCatchTimes() {
    static const std::vector<float> times = CatchTimes(Escape::StandStill);
    return times;
}

TEST(CharacterBalance, ASurvivorStandingInTheOpenIsCaughtWithinThePlayTime) {
    Report("standing", StandingCatchTimes());
    for (float t : StandingCatchTimes()) EXPECT_LT(t, PlayTime() * 0.5f);
}

TEST(CharacterBalance, ASurvivorThatKeepsAwayLivesClearlyLonger) {
    std::vector<float> fleeing = CatchTimes(Escape::KeepAway);
    Report("keeping away", fleeing);
    // The standing time includes the hunter's walk to the survivor, so the ratio is the
    // level's size as much as the flight; the lead in seconds is the flight's own.
    EXPECT_GT(Mean(fleeing), 2 * Mean(StandingCatchTimes()));
    EXPECT_GT(Mean(fleeing), Mean(StandingCatchTimes()) + 15);
}

TEST(CharacterBalance, TheBotsBodyStepSeesTheBrainsMoveOfTheSameFrame) {
    // Recovery while tired is slower moving than standing; a body stepping before its brain
    // would take every running frame for a standing one. A small stamina makes the bot tire
    // at once while it wanders.
    const GameData::SurvivorConfig quickToTire({.speed = 4,
                                                .stamina = 1,
                                                .staminaLoss = 20,
                                                .staminaRecovery = 2,
                                                .staminaStandRecovery = 25});
    Round round(3, Escape::BotBrain);
    auto& survivor = round.Survivor();
    survivor.Initialize(quickToTire);
    const float dt = round.runtime().Settings().frameTime;
    int checked = 0;
    for (int frame = 0; frame < 60 * 10 && checked < 30; ++frame) {
        const bool wasTired = survivor.IsTired;
        const float before = survivor.CurrentStamina();
        const Vector3 from = survivor.GetTransform().Position();
        round.runtime().Step();
        const bool moved = Math::Distance(from, survivor.GetTransform().Position()) > 0.01f;
        if (!wasTired || !survivor.IsTired || !moved) continue;
        EXPECT_NEAR(survivor.CurrentStamina() - before, quickToTire.StaminaRecovery() * dt, 1e-5f);
        ++checked;
    }
    EXPECT_EQ(checked, 30) << "the survivor did not run while tired often enough";
}

TEST(CharacterBalance, TheHuntersBrainStepsBeforeItsBodyEndsTheStun) {
    // Frames of 1/64 s add up exactly, so the stun ends in the body's step of a frame; the
    // brain, running before it, was still refused in that frame and moves from the next one.
    Round round(2, Escape::StandStill, 1.0f / 64.0f);
    auto& hunter = round.Hunter();
    round.StartHunter();
    round.runtime().Step();  // the brain has a path
    round.runtime().Step();
    hunter.ActivateStun();
    const Vector3 stunnedAt = hunter.GetTransform().Position();
    for (int frame = 0; frame < 64 * 10 && hunter.IsStunned(); ++frame) {
        round.runtime().Step();
        EXPECT_EQ(hunter.GetTransform().Position(), stunnedAt) << "moved while stunned";
    }
    ASSERT_FALSE(hunter.IsStunned());
    round.runtime().Step();
    EXPECT_NE(hunter.GetTransform().Position(), stunnedAt);
}

}  // namespace
