/*
 * Runs callbacks after a delay, on behalf of an owning component. Schedule files each call in one
 * of two queues sorted by due time, one per clock, since readings of the two clocks can't be
 * compared. RunStage drops dead calls, moves the due ones into _firing and runs them there.
 * Cancelling just sets a call's done flag, which Fire tests before each call; handles hold weak
 * references, so they don't keep a call alive.
 */
#include "engine/sequence/delayed_call.h"

#include <algorithm>
#include <exception>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/sequence/sequence_internal.h"

namespace Engine {
namespace {

// A call whose owner is gone is not pending even while done is still false.
bool Pending(const Detail::DelayedCall& call) {
    return !call.done && call.owner;
}

}  // namespace

bool DelayedCallHandle::IsPending() const {
    std::shared_ptr<Detail::DelayedCall> call = _call.lock();
    return call && Pending(*call);
}

void DelayedCallHandle::Cancel() const {
    if (std::shared_ptr<Detail::DelayedCall> call = _call.lock()) call->done = true;
}

DelayedCallHandle Invoke(Component& owner, std::function<void()> callback, float seconds) {
    return Runtime::Current().GetService<DelayedCallScheduler>().Schedule(
        owner, std::move(callback), seconds, false);
}

DelayedCallHandle InvokeRealtime(Component& owner, std::function<void()> callback, float seconds) {
    return Runtime::Current().GetService<DelayedCallScheduler>().Schedule(
        owner, std::move(callback), seconds, true);
}

void CancelInvokes(const Component& owner) {
    // With no runtime or no scheduler there is nothing to cancel, so neither is required here.
    if (!Runtime::HasCurrent()) return;
    if (auto* scheduler = Runtime::Current().FindService<DelayedCallScheduler>()) {
        scheduler->CancelAll(owner);
    }
}

bool IsInvoking(const Component& owner) {
    if (!Runtime::HasCurrent()) return false;
    auto* scheduler = Runtime::Current().FindService<DelayedCallScheduler>();
    return scheduler && scheduler->HasPending(owner);
}

DelayedCallScheduler::DelayedCallScheduler(Runtime& runtime) : _runtime(runtime) {}

DelayedCallHandle DelayedCallScheduler::Schedule(Component& owner, std::function<void()> callback,
                                                 float seconds, bool realtime) {
    const Clocks& clocks = _runtime.GetClocks();
    auto call = std::make_shared<Detail::DelayedCall>();
    call->owner = Ref<Component>(owner);
    call->callback = std::move(callback);
    // At clock 10, a delay of 2 is due at 12 and a delay of -1 at 10.
    call->due = (realtime ? clocks.realTime : clocks.time) + std::max(0.0f, seconds);
    // Taken before the move below, which leaves `call` empty.
    DelayedCallHandle handle(call);
    Insert(realtime ? _realCalls : _gameCalls, std::move(call));
    return handle;
}

void DelayedCallScheduler::Insert(Queue& queue, std::shared_ptr<Detail::DelayedCall> call) {
    // upper_bound places a new call behind those with an equal due time, which keeps ties in the
    // order made: 2 goes into 1, 2, 2, 3 just before the 3.
    auto at = std::upper_bound(queue.begin(), queue.end(), call->due,
                               [](double due, const auto& other) { return due < other->due; });
    queue.insert(at, std::move(call));
}

void DelayedCallScheduler::CancelAll(const Component& owner) {
    // Including _firing lets a callback cancel calls that are due later in the same pass. They are
    // marked and not erased, because Fire may be walking that list.
    for (Queue* queue : {&_gameCalls, &_realCalls, &_firing}) {
        for (const auto& call : *queue) {
            if (call->owner.Get() == &owner) call->done = true;
        }
    }
}

bool DelayedCallScheduler::HasPending(const Component& owner) const {
    for (const Queue* queue : {&_gameCalls, &_realCalls, &_firing}) {
        for (const auto& call : *queue) {
            if (Pending(*call) && call->owner.Get() == &owner) return true;
        }
    }
    return false;
}

int DelayedCallScheduler::PendingCount() const {
    int count = 0;
    for (const Queue* queue : {&_gameCalls, &_realCalls, &_firing}) {
        count += int(std::count_if(queue->begin(), queue->end(),
                                   [](const auto& call) { return Pending(*call); }));
    }
    return count;
}

void DelayedCallScheduler::RunStage(FrameStage) {
    // A non-empty _firing means a callback has led back here; going on would add to and clear the
    // list the outer pass is still walking.
    if (!_firing.empty()) return;
    const Clocks& clocks = _runtime.GetClocks();
    // Calls whose owner has gone or that were cancelled let go of their callbacks now.
    for (Queue* queue : {&_gameCalls, &_realCalls}) {
        std::erase_if(*queue, [](const auto& call) { return !Pending(*call); });
    }
    // Everything due is taken out before any call runs, so calls made by the callbacks wait
    // for a later pass.
    TakeDue(_gameCalls, clocks.time);
    TakeDue(_realCalls, clocks.realTime);
    Fire();
}

void DelayedCallScheduler::TakeDue(Queue& queue, double now) {
    // The queue is sorted, so the due calls are a prefix. At clock 2.0, dues of 1.5 and 2.0000005
    // are taken and 2.1 stays.
    auto end = std::find_if(queue.begin(), queue.end(), [now](const auto& call) {
        return call->due > now + Detail::kClockTolerance;
    });
    std::move(queue.begin(), end, std::back_inserter(_firing));
    queue.erase(queue.begin(), end);
}

void DelayedCallScheduler::Fire() {
    for (size_t i = 0; i < _firing.size(); ++i) {
        Detail::DelayedCall& call = *_firing[i];
        if (!Pending(call)) continue;
        // Set before the callback runs, so inside it the call's own handle already reads as not
        // pending.
        call.done = true;
        // Moved to a local so that its captures are released after this call, not at the end of
        // the pass.
        std::function<void()> callback = std::move(call.callback);
        try {
            callback();
        } catch (const std::exception& e) {
            // The callback may have destroyed its own owner, so the owner is tested again before
            // its name is read.
            Log::Error("Delayed call on '{}' ended by an exception: {}",
                       call.owner ? call.owner->Name() : "a destroyed object", e.what());
        } catch (...) {
            Log::Error("Delayed call on '{}' ended by an exception of unknown type",
                       call.owner ? call.owner->Name() : "a destroyed object");
        }
    }
    // An empty list also marks the pass as over, letting the next RunStage proceed.
    _firing.clear();
}

}  // namespace Engine
