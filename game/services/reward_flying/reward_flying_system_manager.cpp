/*
 * Turns each raise on a reward channel into a new burst object. The handler takes the current main
 * camera, instantiates the template under this object's transform, then initializes the
 * RewardFlyingSystem found on it and starts it flying. No reference to the burst is kept here,
 * since it destroys itself when its sequence ends.
 */
#include "game/services/reward_flying/reward_flying_system_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "game/services/reward_flying/reward_flying_animation_data.h"
#include "game/services/reward_flying/reward_flying_system.h"
#include "game/services/reward_flying_event.h"

namespace Brightkit {

RewardFlyingSystemManager::RewardFlyingSystemManager(RewardFlyingSystemManagerDef def)
    : _rewardFlyingEventArray(std::move(def.rewardFlyingEventArray)),
      _animationData(def.animationData),
      _destination(def.destination),
      _rewardFlyingSystemTemplate(std::move(def.rewardFlyingSystemTemplate)) {}

void RewardFlyingSystemManager::OnEnable() {
    for (RewardFlyingEvent* channel : _rewardFlyingEventArray)
        if (channel)
            channel->OnRewardFlying.Add(this, &RewardFlyingSystemManager::UseRewardFlyingSystem);
}

void RewardFlyingSystemManager::OnDisable() {
    for (RewardFlyingEvent* channel : _rewardFlyingEventArray)
        if (channel)
            channel->OnRewardFlying.Remove(this, &RewardFlyingSystemManager::UseRewardFlyingSystem);
}

void RewardFlyingSystemManager::UseRewardFlyingSystem(Engine::Vector3 position, float,
                                                      bool isWorldPosition) {
    // Looked up on every raise, so a burst gets the camera that is the main one at that moment.
    _camera = Engine::Camera::Main();
    if (!_animationData || _rewardFlyingSystemTemplate.IsEmpty()) return;
    Engine::GameObject& burst = _rewardFlyingSystemTemplate.Instantiate(&GetTransform());
    auto* system = burst.GetComponent<RewardFlyingSystem>();
    if (!system) {
        Engine::Log::Error("reward flying: template \"{}\" has no burst on its root",
                           _rewardFlyingSystemTemplate.Name());
        // The instance already exists by now, and the code that would remove it after a flight
        // belongs to the component it lacks, so it has to be destroyed here.
        Engine::Destroy(burst);
        return;
    }
    system->Initialize(*_animationData, _destination.Get(), _camera.Get());
    system->DoFly(position, isWorldPosition);
}

}  // namespace Brightkit
