#pragma once
// What a timed sequence (or task) can wait for: `co_await WaitSeconds(0.5f);`.
//
// Timing rule. Waits resume on the main thread at fixed points of the frame, in the order their
// sequences were started, and never in the same resume pass in which they began:
// - WaitSeconds(s) begun at game time t resumes in the AfterUpdate phase of the first frame
//   whose game clock (Time::GameTime()) is >= t + s (to within 1 µs, so frame sums that land
//   on the mark count). Scaled: with time scale 0 a positive wait never resumes.
//   WaitSecondsUnscaled uses the unscaled clock, WaitSecondsRealtime the real clock, in the
//   same way; both run on while the time scale is 0.
// - WaitFrames(n) begun in frame f resumes in the AfterUpdate phase of frame f + n (n < 1 is
//   taken as 1). Before the first frame, "frame f" is frame 0.
// - WaitUntil(p) / WaitWhile(p) test p at once and go on without waiting if it already holds
//   (is already false); otherwise p is tested in the AfterUpdate phase of every later frame.
// - WaitEndOfFrame() resumes in the next EndOfFrame phase (after every OnLateUpdate; in the
//   same frame unless begun during that phase).
// - WaitPhysicsStep() resumes after the next physics step (after every service's step of it),
//   which may be several frames away when frames are shorter than the fixed step.
// Awaiting a nested Sequence runs it at once to completion (see sequence.h).

#include <concepts>
#include <coroutine>
#include <type_traits>
#include <utility>

#include "engine/sequence/promise.h"

namespace Engine {

namespace Detail {

template <class P>
concept SequencePromise = std::is_base_of_v<PromiseBase, P>;

struct Wait {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    template <SequencePromise P>
    void await_suspend(std::coroutine_handle<P> waiting) const {
        Suspend(waiting.promise(), waiting, request);
    }
    void await_resume() const noexcept {}
};

template <class F>
struct PredicateWait {
    F predicate;
    bool until;  // WaitUntil: over when the predicate holds; WaitWhile: when it does not

    bool Over() { return static_cast<bool>(predicate()) == until; }
    static bool Test(void* self) { return static_cast<PredicateWait*>(self)->Over(); }

    bool await_ready() { return Over(); }
    template <SequencePromise P>
    void await_suspend(std::coroutine_handle<P> waiting) {
        Suspend(waiting.promise(), waiting,
                WaitRequest{.kind = WaitKind::Predicate, .test = &Test, .context = this});
    }
    void await_resume() const noexcept {}
};

struct GuardAwaiter {
    Object* object;
    bool await_ready() const noexcept { return false; }
    template <SequencePromise P>
    bool await_suspend(std::coroutine_handle<P> running) const {
        Guard(running.promise(), *object);
        return false;  // goes on at once
    }
    void await_resume() const noexcept {}
};

}  // namespace Detail

// Seconds of game time (scaled by the time scale).
[[nodiscard]] inline Detail::Wait WaitSeconds(float seconds) {
    return {{.kind = Detail::WaitKind::GameSeconds, .seconds = seconds}};
}
// Seconds of the unscaled clock: frame times as the game sees them, ignoring the time scale.
[[nodiscard]] inline Detail::Wait WaitSecondsUnscaled(float seconds) {
    return {{.kind = Detail::WaitKind::UnscaledSeconds, .seconds = seconds}};
}
// Seconds of real time (Time::RealTime(): never scaled nor capped).
[[nodiscard]] inline Detail::Wait WaitSecondsRealtime(float seconds) {
    return {{.kind = Detail::WaitKind::RealSeconds, .seconds = seconds}};
}
// Milliseconds of real time; the continuation runs in a frame's AfterUpdate phase.
[[nodiscard]] inline Detail::Wait DelayMilliseconds(int milliseconds) {
    return {{.kind = Detail::WaitKind::RealSeconds, .seconds = milliseconds / 1000.0}};
}
[[nodiscard]] inline Detail::Wait WaitFrames(int frames) {
    return {{.kind = Detail::WaitKind::Frames, .frames = frames}};
}
[[nodiscard]] inline Detail::Wait WaitEndOfFrame() {
    return {{.kind = Detail::WaitKind::EndOfFrame}};
}
[[nodiscard]] inline Detail::Wait WaitPhysicsStep() {
    return {{.kind = Detail::WaitKind::PhysicsStep}};
}

// `predicate` is called on the main thread, by the awaiting sequence and then once a frame; it
// is kept in the waiting coroutine's frame, so captures by reference must outlive the wait.
// An exception from it ends the sequence like one from the sequence's body.
template <std::invocable F>
[[nodiscard]] Detail::PredicateWait<std::decay_t<F>> WaitUntil(F&& predicate) {
    return {std::forward<F>(predicate), true};
}
template <std::invocable F>
[[nodiscard]] Detail::PredicateWait<std::decay_t<F>> WaitWhile(F&& predicate) {
    return {std::forward<F>(predicate), false};
}

// `co_await StopWhenDestroyed(object);` — from here on the sequence or task ends, without
// resuming, once `object` has been destroyed (its Ref reads empty). Does not wait.
[[nodiscard]] inline Detail::GuardAwaiter StopWhenDestroyed(Object& object) {
    return {&object};
}

}  // namespace Engine
