/*
 * Connects coroutines and their handles to the SequenceRunner that resumes them. Promises reach
 * the runner through the shared state record, filing waits, guards and hand-overs there; handles
 * reach it through a weak reference to the same record. Starting a sequence creates the runner if
 * needed, while stopping looks for an existing one.
 */
#include "engine/sequence/sequence.h"

#include <string>

#include "engine/core/assert.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/sequence/sequence_internal.h"
#include "engine/sequence/sequence_runner.h"
#include "engine/sequence/task.h"

namespace Engine {
namespace Detail {
namespace {

std::string Describe(const SequenceState& state) {
    // The flag separates a sequence whose owner was destroyed from a task, which never had one;
    // the empty reference alone looks the same for both.
    if (state.hasOwner) {
        const Component* owner = state.owner.Get();
        return owner ? fmt::format("Sequence on '{}'", owner->Name())
                     : std::string("Sequence on a destroyed object");
    }
    if (const Object* guard = state.guard.Get()) {
        if (const auto* component = dynamic_cast<const Component*>(guard)) {
            return fmt::format("Task of '{}'", component->Name());
        }
        if (const auto* object = dynamic_cast<const GameObject*>(guard)) {
            return fmt::format("Task of '{}'", object->Name());
        }
    }
    return "Task";
}

std::string What(const std::exception_ptr& error) {
    // An exception_ptr can't be inspected directly, so it is rethrown to reach its message.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception of unknown type";
    }
}

}  // namespace

PromiseBase::~PromiseBase() {
    // An unstarted coroutine has no state, and a nested one has a continuation; neither may end
    // the record, which belongs to the outermost coroutine.
    if (state && !continuation) state->runner->RootEnded(*state);
}

void Suspend(PromiseBase& promise, std::coroutine_handle<> leaf, const WaitRequest& wait) {
    SHADEHOLD_ASSERT(promise.state, "a wait inside a sequence that was never started");
    promise.state->runner->Suspend(*promise.state, leaf, wait);
}

void HandleFailure(PromiseBase& promise) {
    if (promise.continuation) {
        // Kept for the parent's co_await, which rethrows it, so a failure climbs one level at a
        // time and is logged at the outermost one unless caught on the way.
        promise.error = std::current_exception();
        return;
    }
    if (promise.state) LogFailure(*promise.state, std::current_exception());
}

void LogFailure(const SequenceState& state, std::exception_ptr error) {
    Log::Error("{} ended by an exception: {}", Describe(state), What(error));
}

void Guard(PromiseBase& promise, Object& object) {
    SHADEHOLD_ASSERT(promise.state, "a guard inside a sequence that was never started");
    promise.state->guard = Ref<Object>(object);
    // Needed beside the reference, which reads as empty both before a guard is set and after it is
    // destroyed.
    promise.state->hasGuard = true;
}

void HandOver(PromiseBase& promise) {
    // The parent becomes the coroutine to resume, and the flag tells the runner that no wait
    // stands in between.
    promise.state->leaf = promise.continuation;
    promise.state->handOver = true;
}

void AdoptTask(PromiseBase& promise, std::coroutine_handle<> task) {
    Runtime::Current().GetService<SequenceRunner>().AdoptTask(promise, task);
}

}  // namespace Detail

bool SequenceHandle::IsRunning() const {
    std::shared_ptr<Detail::SequenceState> state = _state.lock();
    return state && state->Running();
}

void SequenceHandle::Stop() const {
    // Locking keeps the record alive until Stop returns, even if the runner lets go of it
    // meanwhile.
    if (std::shared_ptr<Detail::SequenceState> state = _state.lock()) state->runner->Stop(*state);
}

SequenceHandle StartSequence(Component& owner, Sequence sequence) {
    return Runtime::Current().GetService<SequenceRunner>().Start(owner, std::move(sequence));
}

void StopSequence(const SequenceHandle& handle) {
    handle.Stop();
}

void StopAllSequences(const Component& owner) {
    if (!Runtime::HasCurrent()) return;
    if (auto* runner = Runtime::Current().FindService<SequenceRunner>()) runner->StopAll(owner);
}

}  // namespace Engine
