#pragma once
// The engine service that owns every tween of a run: made on first use through
// Runtime::GetService<TweenManager>() (the functions of tween.h do that), it advances the
// running tweens in FrameStage::Tweens, in the order they were made. Tweens live in a pool
// addressed by index and generation; killed slots are recycled after the tween phase.

#include <cstdint>
#include <memory>

#include "engine/core/service.h"

namespace Engine {
class Runtime;
}

namespace Engine::Tweening {

namespace Detail {
class TweenPool;
}

class TweenManager final : public Service {
public:
    explicit TweenManager(Runtime& runtime);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    FrameStages Stages() const override { return {FrameStage::Tweens}; }
    void RunStage(FrameStage stage) override;

    // Tweens not yet killed, sequences and their inner tweens included.
    int ActiveCount() const;

    Detail::TweenPool& Pool() { return *_pool; }

private:
    std::unique_ptr<Detail::TweenPool> _pool;
};

}  // namespace Engine::Tweening
