#pragma once
// What every sequence-like coroutine (Sequence, Task) shares: the link from a coroutine to the
// running record of its outermost coroutine, the hand-over between a nested sequence and the
// parent awaiting it, and the wait request an awaitable files with the runner.
// Engine detail: game code uses sequence.h, wait.h and task.h.

#include <coroutine>
#include <cstdint>
#include <exception>

namespace Engine {

class Object;

namespace Detail {

struct SequenceState;

enum class WaitKind : uint8_t {
    None,             // running, or not yet started
    GameSeconds,      // game clock (scaled)
    UnscaledSeconds,  // unscaled clock (frame times capped like the game's, never scaled)
    RealSeconds,      // real clock (never scaled nor capped)
    Frames,
    Predicate,
    EndOfFrame,
    PhysicsStep,
};

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double seconds = 0;
    int64_t frames = 0;
    bool (*test)(void* context) = nullptr;  // Predicate: true once the wait is over
    void* context = nullptr;                // lives in the waiting coroutine's frame
};

struct PromiseBase {
    PromiseBase() = default;
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;
    // The outermost coroutine's end (finished, failed or destroyed) is reported to its record.
    ~PromiseBase();

    SequenceState* state = nullptr;        // record of the outermost coroutine; set on start
    std::coroutine_handle<> continuation;  // the parent awaiting this nested sequence
    std::exception_ptr error;              // failure of a nested sequence, rethrown in the parent
    bool runsInline = false;               // a nested sequence run from its parent's co_await
};

// Files `wait` for the record of `promise`; `leaf` is the coroutine to resume when it is over.
void Suspend(PromiseBase& promise, std::coroutine_handle<> leaf, const WaitRequest& wait);
// unhandled_exception(): a nested sequence keeps the exception for its parent; an outermost
// one logs it as an error naming its owner, and ends.
void HandleFailure(PromiseBase& promise);
// From now on the coroutine of `promise` ends without resuming once `object` is destroyed.
void Guard(PromiseBase& promise, Object& object);
// A nested sequence resumed by the runner has finished: the runner resumes its parent next.
void HandOver(PromiseBase& promise);

// Final suspension. An outermost coroutine does not suspend, so its frame is freed. A nested
// sequence stays suspended for its parent to destroy, and control goes back to whoever resumed
// it: its parent's co_await when it ran inline, else the runner, which then resumes the parent.
// (No symmetric transfer: without guaranteed tail calls, as in unoptimised builds, a loop of
// nested sequences would grow the stack without bound.)
struct FinalAwaiter {
    PromiseBase* promise;
    bool await_ready() const noexcept { return !promise->continuation; }
    void await_suspend(std::coroutine_handle<>) const noexcept {
        if (!promise->runsInline) HandOver(*promise);
    }
    void await_resume() const noexcept {}
};

}  // namespace Detail
}  // namespace Engine
