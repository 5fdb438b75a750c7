#pragma once
// The brain of a survivor bot, the same in both modes. A bot wanders between task points and
// random places of the map, pauses for a random time after each arrival, and flees when it
// sees the hunter: it runs to a random one of the map sections farthest from the hunter that
// do not lie behind the hunter, and screams (at most every 5 s) while the hunter stays in
// sight. Walls on "Default" are the only cover: there is no view cone and no distance limit.
// Bots never work on tasks.

#include <vector>

#include "engine/core/component.h"
#include "engine/math/bounds.h"
#include "engine/math/math.h"
#include "game/game_data/min_max_float.h"

namespace Engine {
class NavMeshAgent;
}
namespace Shadehold::LevelOrganization {
class GameConfigurator;
class Map;
}  // namespace Shadehold::LevelOrganization
namespace Shadehold::LevelTasks {
class GameplayTask;
}
namespace Shadehold::Characters::Hunter {
class Hunter;
}

namespace Shadehold::Characters::Survivor {

class Survivor;

struct SurvivorAIDef {
    Survivor* survivor = nullptr;    // the body; null: the Survivor on the same object
    int topCountSectionsChoose = 3;  // how many of the farthest allowed sections to choose among
    Tools::MinMaxFloat waitTimeRange{.Min = 1, .Max = 3};  // seconds of pause after an arrival
};

class SurvivorAI final : public Engine::Component {
public:
    // Arrived when the path left is at most this long (metres).
    static constexpr float ArrivalDistance = 0.1f;
    // Seconds of engine clock between two screams of one bot.
    static constexpr float ScreamInterval = 5;

    explicit SurvivorAI(SurvivorAIDef def = {});

    bool IsActive = false;
    Characters::Survivor::Survivor* Survivor() const { return _survivor.Get(); }

    void Initialize(Hunter::Hunter* hunter, LevelOrganization::GameConfigurator& configurator);
    void Activate();
    void Deactivate();

    // State, for the interface and tests.
    bool IsChasing() const { return _chasing; }
    bool IsWaiting() const { return _waiting; }
    float WaitTime() const { return _waitTime; }
    const Engine::Bounds& ChosenSection() const { return _chosenSection; }
    const std::vector<Engine::Bounds>& PossibleSectionsToMove() const {
        return _possibleSectionToMove;
    }

    // The grid sections not behind the hunter, farthest from it first, cut to `topCount`.
    std::vector<Engine::Bounds> GetPossibleSectionsToMove(int topCount) const;
    // On the horizontal plane: the section's direction to the hunter agrees with the bot's.
    bool IsSectionNotBehindHunter(const Engine::Bounds& section) const;
    // A horizontal ray from 1 unit above the bot towards the hunter meets the hunter first.
    bool IsSeeHunter() const;

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void ProcessTimer();
    void ProcessCurrentDestination();
    void ProcessMoving();
    void StopChasing();
    void StartWaitTimer();
    void StopWaitTimer();
    void SetRandomDestination();
    void MoveToRandomSection();
    void SetNewAgentDestination();
    Engine::Vector3 ChooseSectionAndGetDestination(const std::vector<Engine::Bounds>& sections);
    void SetDestination(Engine::Vector3 destination);
    void OnSurvivorDeath();

    Engine::Ref<Characters::Survivor::Survivor> _survivor;
    int _topCountSectionsChoose;
    Tools::MinMaxFloat _waitTimeRange;
    Engine::Ref<LevelOrganization::Map> _map;
    Engine::Ref<Hunter::Hunter> _hunter;
    Engine::Bounds _chosenSection{};
    Engine::Ref<Engine::NavMeshAgent> _navMeshAgent;
    std::vector<Engine::Bounds> _possibleSectionToMove;
    int _hunterLayerMask = 0;
    float _waitTime = 0;
    bool _chasing = false;
    bool _waiting = false;
    bool _timerEndThisFrame = false;
    float _waitTimer = 0;
    float _lastScreamTime = 0;
    std::vector<Engine::Ref<LevelTasks::GameplayTask>> _tasks;
    bool _firstEnable = true;
};

}  // namespace Shadehold::Characters::Survivor
