#pragma once
// Delayed calls on a component: `Engine::Invoke(*this, [this] { LoadBanner(); }, 2.0f);`
//
// A call made at clock reading t with a delay of s seconds runs in the FrameStage::DelayedCalls
// phase (after the sequences' AfterUpdate pass) of the first frame whose clock is >= t + s
// (to within 1 µs), never in the same pass it was made in. Invoke uses the game clock (scaled:
// with time scale 0 a positive delay never comes due); InvokeRealtime the real clock
// (Time::RealTime()), which runs on while the time scale is 0. Within a pass, game-time calls
// run before real-time calls, each in the order they come due (ties: the order they were
// made). A call is skipped (and its callback released) once its owner has been destroyed. An
// exception from a callback is logged as an error naming the owner; the other calls still run.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/service.h"

namespace Engine {

class Component;
class Runtime;

namespace Detail {
struct DelayedCall {
    Ref<Component> owner;
    std::function<void()> callback;
    double due = 0;
    bool done = false;  // ran, was cancelled or was skipped
};
}  // namespace Detail

// A weak handle on one delayed call; copyable, never dangles.
class DelayedCallHandle {
public:
    DelayedCallHandle() = default;
    // Not yet run, cancelled or skipped, and its owner is alive.
    bool IsPending() const;
    void Cancel() const;

private:
    friend class DelayedCallScheduler;
    explicit DelayedCallHandle(std::weak_ptr<Detail::DelayedCall> call) : _call(std::move(call)) {}
    std::weak_ptr<Detail::DelayedCall> _call;
};

// `seconds` of game time; negative delays are taken as 0.
DelayedCallHandle Invoke(Component& owner, std::function<void()> callback, float seconds);
// `seconds` of real time; negative delays are taken as 0.
DelayedCallHandle InvokeRealtime(Component& owner, std::function<void()> callback, float seconds);
void CancelInvokes(const Component& owner);
bool IsInvoking(const Component& owner);

// The engine service behind the calls above (made on first use).
class DelayedCallScheduler final : public Service {
public:
    explicit DelayedCallScheduler(Runtime& runtime);
    DelayedCallScheduler(const DelayedCallScheduler&) = delete;
    DelayedCallScheduler& operator=(const DelayedCallScheduler&) = delete;

    DelayedCallHandle Schedule(Component& owner, std::function<void()> callback, float seconds,
                               bool realtime);
    void CancelAll(const Component& owner);
    bool HasPending(const Component& owner) const;
    int PendingCount() const;

    FrameStages Stages() const override { return {FrameStage::DelayedCalls}; }
    void RunStage(FrameStage stage) override;

private:
    using Queue = std::vector<std::shared_ptr<Detail::DelayedCall>>;  // sorted by due
    static void Insert(Queue& queue, std::shared_ptr<Detail::DelayedCall> call);
    void TakeDue(Queue& queue, double now);
    void Fire();

    Runtime& _runtime;
    Queue _gameCalls;
    Queue _realCalls;
    Queue _firing;  // the calls of the running pass; kept for its capacity
};

}  // namespace Engine
