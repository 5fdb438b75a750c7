#pragma once
// Timed sequences: coroutines that a component starts and owns, resumed on the main thread at
// fixed points of the frame (see wait.h for what they can wait for and the timing rule).
//
//     Engine::Sequence Lamp::Blink() {
//         while (true) { Toggle(); co_await Engine::WaitSeconds(0.5f); }
//     }
//     _blink = Engine::StartSequence(*this, Blink());
//
// Lifetime: StartSequence runs the body at once up to its first wait (a body without waits
// ends inside the call). The sequence then belongs to the runtime's SequenceRunner and ends
// when its body returns, when it is stopped, when its owner has been destroyed (checked before
// every resume, so a destroyed owner's sequence never resumes), or when the runtime goes. An
// exception leaving the body is logged as an error naming the owner, and ends the sequence.
// A coroutine's frame keeps its parameters, not a lambda's captures: write sequences as member
// or free functions taking what they need as parameters.

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

#include "engine/sequence/promise.h"
#include "engine/sequence/wait.h"

namespace Engine {

class Component;
class SequenceRunner;

// The return type of a timed sequence. Move-only; made by calling the coroutine (which does
// not run yet) and consumed by StartSequence or by `co_await` in another sequence or task,
// which runs it to completion (its exception, if any, is rethrown at the co_await).
// Dropping an unstarted sequence frees it without running it.
class [[nodiscard]] Sequence {
public:
    struct promise_type : Detail::PromiseBase {
        Sequence get_return_object() noexcept { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        Detail::FinalAwaiter final_suspend() noexcept { return {this}; }
        void return_void() const noexcept {}
        void unhandled_exception() { Detail::HandleFailure(*this); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    Sequence(Sequence&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Sequence() {
        if (_handle) _handle.destroy();
    }

    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        // Runs the child at once; the parent waits only if the child does.
        template <Detail::SequencePromise P>
        bool await_suspend(std::coroutine_handle<P> parent) const noexcept {
            promise_type& promise = child.promise();
            promise.state = parent.promise().state;
            promise.continuation = parent;
            promise.runsInline = true;
            child.resume();
            promise.runsInline = false;
            return !child.done();
        }
        void await_resume() const {
            if (child && child.promise().error) std::rethrow_exception(child.promise().error);
        }
    };
    // The child's frame stays owned by this (temporary) object, which lives in the parent's
    // frame until the co_await is over.
    Awaiter operator co_await() && noexcept { return {_handle}; }

private:
    friend class SequenceRunner;
    explicit Sequence(Handle handle) : _handle(handle) {}
    Handle Release() { return std::exchange(_handle, {}); }

    Handle _handle;
};

// A small weak handle on a started sequence. Copyable; reads as not running once the sequence
// has ended or been stopped, also after the runtime is gone (it never dangles).
class SequenceHandle {
public:
    SequenceHandle() = default;

    bool IsRunning() const;
    // Ends the sequence without resuming it again. Stopping a sequence from inside itself is
    // safe: its body runs on to its next wait and ends there. Safe on an ended handle.
    void Stop() const;

private:
    friend class SequenceRunner;
    explicit SequenceHandle(std::weak_ptr<Detail::SequenceState> state)
        : _state(std::move(state)) {}

    std::weak_ptr<Detail::SequenceState> _state;
};

// Starts `sequence` for `owner` in the current runtime and runs it up to its first wait.
// An empty (moved-from) sequence gives a handle that is not running.
SequenceHandle StartSequence(Component& owner, Sequence sequence);
void StopSequence(const SequenceHandle& handle);
// Stops every sequence `owner` started (tasks guarded by it are left alone).
void StopAllSequences(const Component& owner);

}  // namespace Engine
