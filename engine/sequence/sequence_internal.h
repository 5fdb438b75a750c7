#pragma once
// The running record of one started sequence or task, shared by the runner (which owns it),
// handles (weakly) and the coroutines' promises (by pointer, while the record's root lives).

#include <coroutine>
#include <cstdint>
#include <exception>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/sequence/promise.h"

namespace Engine {
class SequenceRunner;
}

namespace Engine::Detail {

// Frame times are floats summed into double clocks; a wait or delayed call whose mark the sum
// reaches to within this counts as due, so five frames of 0.02f make a tenth of a second.
inline constexpr double kClockTolerance = 1e-6;

struct SequenceState {
    SequenceRunner* runner = nullptr;
    std::coroutine_handle<> root;  // outermost coroutine; empty once ended
    std::coroutine_handle<> leaf;  // innermost coroutine, suspended on `kind`
    Ref<Component> owner;          // a sequence's owner (empty for a task)
    Ref<Object> guard;             // set by StopWhenDestroyed
    bool hasOwner = false;
    bool hasGuard = false;
    bool executing = false;      // its coroutines are on the call stack
    bool stopRequested = false;  // stopped while executing: ends at its next suspension
    bool handOver = false;       // a nested sequence finished: resume `leaf` (its parent)

    WaitKind kind = WaitKind::None;
    uint64_t pass = 0;  // resume pass (of the wait's phase) in which the wait began
    double target = 0;  // clock reading at which a timed wait is over
    int64_t frame = 0;  // frame in which a frame wait is over
    bool (*test)(void*) = nullptr;
    void* context = nullptr;

    bool Running() const { return root && !stopRequested; }
    bool GuardLost() const { return (hasOwner && !owner) || (hasGuard && !guard); }
};

// Logs the failure of the sequence or task of `state` as an error naming its owner.
void LogFailure(const SequenceState& state, std::exception_ptr error);

}  // namespace Engine::Detail
