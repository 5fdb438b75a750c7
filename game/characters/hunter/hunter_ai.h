#pragma once
// The brain of the hunter bot of hide mode. Every active frame it chooses which survivor to
// hunt, steers the navigation agent to it, moves and turns the body along the agent's desired
// velocity, and drives the hunter's hunting and chasing sounds and the player's panic loop.
// It never kills by decision: kills happen by touch (Hunter's trigger).
//
// Target rules: survivor bots are preferred; an invisible player is ignored; a visible player
// becomes a candidate within the trigger distance and stays the target within the chase
// distance; a nearer survivor that the hunter can see always takes over.

#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace Engine {
class CharacterController;
class NavMeshAgent;
}  // namespace Engine
namespace Shadehold::Characters::Survivor {
class PlayerSurvivor;
class Survivor;
}  // namespace Shadehold::Characters::Survivor

namespace Shadehold::Characters::Hunter {

class Hunter;

struct HunterAIDef {
    float turnSpeed = 1;              // full turns per second
    float playerTriggerDistance = 6;  // world units
    float playerChaseDistance = 12;   // world units
};

class HunterAI final : public Engine::Component {
public:
    // Within this distance a target switch plays the chasing clip and the player panics.
    static constexpr float ChaseDistance = 10;

    explicit HunterAI(HunterAIDef def = {});

    bool IsActive = false;
    Characters::Hunter::Hunter* Hunter() const { return _hunter.Get(); }
    Survivor::Survivor* TargetSurvivor() const { return _targetSurvivor.Get(); }
    bool ChasingPlayer() const { return _chasingPlayer; }

    // All survivors of the level run, the player's included, in placement order.
    void Initialize(const std::vector<Survivor::Survivor*>& survivors);
    void Activate();
    void Deactivate();

    float DistanceToPlayer() const;
    bool IsPlayerInChaseDistance() const;
    bool IsPlayerInTriggerDistance() const;
    float GetDistanceToSurvivor(const Survivor::Survivor& survivor) const;
    // Alive, not the player's survivor and not invisible.
    bool IsSurvivorNotPlayerAndValid(const Survivor::Survivor& survivor) const;
    // A ray from 1 unit above the hunter to 1 unit above the survivor meets that survivor
    // first (walls on "Default" block).
    bool CanSeeSurvivor(const Survivor::Survivor& survivor) const;
    static Engine::Vector3 AddY(Engine::Vector3 position, float y) {
        return position + Engine::Vector3(0, y, 0);
    }

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    void ChooseTargetSurvivor();
    Survivor::Survivor* ChooseRandomSurvivor(const std::vector<Survivor::Survivor*>& list) const;
    void ChooseNearestSeeingTarget(const std::vector<Survivor::Survivor*>& list);
    void ProcessChasingSoundForPlayer();
    void ProcessHunterSounds();
    Survivor::Survivor* PlayerBody() const;

    Engine::Ref<Characters::Hunter::Hunter> _hunter;
    float _turnSpeed;
    float _playerTriggerDistance;
    float _playerChaseDistance;
    std::vector<Engine::Ref<Survivor::Survivor>> _survivors;
    Engine::Ref<Engine::NavMeshAgent> _navMeshAgent;
    Engine::Ref<Engine::CharacterController> _characterController;
    Engine::Ref<Survivor::Survivor> _targetSurvivor;
    int _survivorLayerMask = 0;
    Engine::Ref<Survivor::PlayerSurvivor> _playerSurvivor;
    Engine::Ref<Survivor::Survivor> _prevTargetSurvivor;
    bool _chasingPlayer = false;
    bool _firstEnable = true;
};

}  // namespace Shadehold::Characters::Hunter
