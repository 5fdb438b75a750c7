#pragma once
// An engine module that the runtime drives each frame (input, physics, tweens, sequences,
// rendering...). A service is made on first use through Runtime::GetService<T>() and lives as
// long as the runtime. It names the frame stages it runs in; the runtime calls RunStage in
// the frame's declared order (frame_stage.h), so the order in which services were made never
// matters.

#include "engine/core/frame_stage.h"

namespace Engine {

class Service {
public:
    virtual ~Service() = default;
    // The stages this service runs in (none for a plain registry). Read once, when the
    // runtime makes the service; a stage belongs to one service at most.
    virtual FrameStages Stages() const { return {}; }
    // Runs the service's work of `stage` (one of its Stages()).
    virtual void RunStage(FrameStage) {}
};

}  // namespace Engine
