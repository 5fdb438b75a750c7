/*
 * Walks a list of raw animator pointers once per frame. Add and Remove may change that list during
 * the walk, which works because each animator stores its own slot index and Compact rewrites those
 * indices.
 */
#include "engine/animation/animation_system.h"

#include "engine/animation/animator.h"
#include "engine/core/runtime.h"

namespace Engine {

void AnimationSystem::RunStage(FrameStage) {
    const Clocks& clocks = _runtime.GetClocks();
    if (_holes) Compact();
    // Fixed before the loop, which indexes instead of using iterators, because an animator enabled
    // by a handler is pushed back here and may reallocate the vector.
    const size_t count = _animators.size();
    for (size_t i = 0; i < count; ++i) {
        Animator* animator = _animators[i];
        if (!animator) continue;
        animator->Advance(animator->UpdateMode() == AnimatorUpdateMode::Normal
                              ? clocks.deltaTime
                              : clocks.unscaledDeltaTime);
    }
    if (_holes) Compact();
}

void AnimationSystem::Add(Animator& animator) {
    animator._listIndex = int(_animators.size());
    _animators.push_back(&animator);
    ++_liveCount;
}

void AnimationSystem::Remove(Animator& animator) {
    if (animator._listIndex < 0) return;
    const size_t index = size_t(animator._listIndex);
    animator._listIndex = -1;
    --_liveCount;
    // A hole rather than an erase: the stage may be iterating, and the rest keep their order.
    _animators[index] = nullptr;
    _holes = true;
}

// Packs in place: [A, null, C] becomes [A, C] and C's index goes from 2 to 1. The write position
// never passes the read position.
void AnimationSystem::Compact() {
    size_t kept = 0;
    for (Animator* animator : _animators) {
        if (!animator) continue;
        animator->_listIndex = int(kept);
        _animators[kept++] = animator;
    }
    _animators.resize(kept);
    _holes = false;
}

}  // namespace Engine
