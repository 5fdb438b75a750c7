#pragma once
// Fire-and-forget coroutines for async-style code that no component owns:
//
//     Engine::Task NotificationController::SendEventWithDelay() {
//         co_await Engine::StopWhenDestroyed(*this);   // optional guard
//         co_await Engine::DelayMilliseconds(1000);
//         Raise();
//     }
//
// Calling a Task coroutine runs its body at once up to its first wait; the runtime's
// SequenceRunner then resumes it on the main thread like a sequence (every wait of wait.h
// works, and so does `co_await` on a nested Sequence). It cannot be stopped from outside: it
// ends when its body returns, when an object it guards is destroyed, or when the runtime goes.
// An exception leaving the body is logged as an error and ends it. Headless runs advance the
// real clock by the fixed frame time, so millisecond delays replay exactly.
// Needs a current runtime.

#include <coroutine>

#include "engine/sequence/promise.h"
#include "engine/sequence/sequence.h"
#include "engine/sequence/wait.h"

namespace Engine {

namespace Detail {
// Registers a task's coroutine with the current runtime's runner.
void AdoptTask(PromiseBase& promise, std::coroutine_handle<> task);
}  // namespace Detail

class Task {
public:
    struct promise_type : Detail::PromiseBase {
        Task get_return_object() {
            Detail::AdoptTask(*this, std::coroutine_handle<promise_type>::from_promise(*this));
            return {};
        }
        std::suspend_never initial_suspend() const noexcept { return {}; }
        Detail::FinalAwaiter final_suspend() noexcept { return {this}; }
        void return_void() const noexcept {}
        void unhandled_exception() { Detail::HandleFailure(*this); }
    };
};

}  // namespace Engine
