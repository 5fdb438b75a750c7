#pragma once
// What a component mixes in to answer animation events. An Animator calls an event's
// operation, by name, on every enabled receiver component of its own game object that
// handles that name:
//
//   class HunterVisual : public Engine::Component, public Engine::AnimationEventReceiver {
//   public:
//       HunterVisual() {
//           HandleAnimationEvent("OnAttackTongue", [this] { ShootTongue(); });
//           HandleAnimationEvent("Hit", [this] { ShowHit(); });
//       }
//   };
//
// A handler may do anything a frame callback may, including Destroy of its own object.

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/animator_hash.h"

namespace Engine {

class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;

    // True when a handler for the operation (hash of its name) is registered.
    bool HandlesAnimationEvent(int operation) const;
    // Calls the handler of the operation; false when there is none.
    bool ReceiveAnimationEvent(int operation);

protected:
    AnimationEventReceiver() = default;
    // Registers (or replaces) the handler of the named operation.
    void HandleAnimationEvent(std::string_view operation, std::function<void()> handler);

private:
    std::vector<std::pair<int, std::function<void()>>> _handlers;
};

}  // namespace Engine
