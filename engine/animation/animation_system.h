#pragma once
// The animation service: advances every live Animator in the frame's Animation stage, in the
// order they became live, over one contiguous list. An animator that becomes live during the
// stage (from an event handler) joins from the next frame; one that stops being live is left
// out at once.

#include <vector>

#include "engine/core/service.h"

namespace Engine {

class Animator;
class Runtime;

class AnimationSystem final : public Service {
public:
    explicit AnimationSystem(Runtime& runtime) : _runtime(runtime) {}

    FrameStages Stages() const override { return {FrameStage::Animation}; }
    void RunStage(FrameStage stage) override;

    int LiveCount() const { return _liveCount; }

private:
    friend class Animator;
    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Compact();

    Runtime& _runtime;
    std::vector<Animator*> _animators;  // null slots left by removals during the stage
    int _liveCount = 0;
    bool _holes = false;
};

}  // namespace Engine
