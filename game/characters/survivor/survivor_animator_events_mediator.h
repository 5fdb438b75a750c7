#pragma once
// Sits on the survivor's animated model and turns the spray attack animation's two named
// events ("StartGasSpraying", "StopGasSpraying") into events the visual listens to.

#include "engine/animation/animation_event_receiver.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace Shadehold::Characters::Survivor {

class SurvivorAnimatorEventsMediator final : public Engine::Component,
                                             public Engine::AnimationEventReceiver {
public:
    SurvivorAnimatorEventsMediator() {
        HandleAnimationEvent("StartGasSpraying", [this] { StartGasSpraying(); });
        HandleAnimationEvent("StopGasSpraying", [this] { StopGasSpraying(); });
    }

    Engine::Event<> OnStartGasSpraying;
    Engine::Event<> OnStopGasSpraying;

    void StartGasSpraying() { OnStartGasSpraying.Invoke(); }
    void StopGasSpraying() { OnStopGasSpraying.Invoke(); }
};

}  // namespace Shadehold::Characters::Survivor
