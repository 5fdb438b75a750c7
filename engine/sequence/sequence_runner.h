#pragma once
// The engine service that owns and resumes every timed sequence and task of a runtime (made on
// first use by StartSequence or a Task). Frame stages, in each frame:
// - FrameStage::AfterSimulate (after each physics step): WaitPhysicsStep;
// - FrameStage::Sequences (after every OnUpdate): seconds, frames, predicates and
//   millisecond delays;
// - FrameStage::EndOfFrame (after every OnLateUpdate): WaitEndOfFrame.
// Within a pass, sequences resume in the order they were started; one started or one that
// begins a new wait during a pass is not resumed again in that pass. A resume pass does not
// allocate; a start allocates the coroutine frame and a small record.

#include <coroutine>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/service.h"
#include "engine/sequence/sequence.h"

namespace Engine {

class Runtime;
class Component;

class SequenceRunner final : public Service {
public:
    explicit SequenceRunner(Runtime& runtime);
    // Ends (destroys) every sequence and task still running.
    ~SequenceRunner() override;
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;

    SequenceHandle Start(Component& owner, Sequence sequence);
    void StopAll(const Component& owner);
    // Sequences and tasks started and not yet ended.
    int RunningCount() const;

    FrameStages Stages() const override {
        return {FrameStage::AfterSimulate, FrameStage::Sequences, FrameStage::EndOfFrame};
    }
    void RunStage(FrameStage stage) override;

    // Engine detail, for the promises, waits and handles.
    void Stop(Detail::SequenceState& state);
    void Suspend(Detail::SequenceState& state, std::coroutine_handle<> leaf,
                 const Detail::WaitRequest& wait);
    void AdoptTask(Detail::PromiseBase& promise, std::coroutine_handle<> task);
    // The outermost coroutine of `state` has finished or is being destroyed.
    void RootEnded(Detail::SequenceState& state);

private:
    enum class Pass : uint8_t { None, Update, EndOfFrame, Physics };
    static Pass PassOf(Detail::WaitKind kind);

    void RunPass(Pass pass, uint64_t& counter);
    bool WaitOver(const Detail::SequenceState& state) const;
    // Runs `coroutine` of `state` until it next suspends or ends.
    void Run(Detail::SequenceState& state, std::coroutine_handle<> coroutine);
    void End(Detail::SequenceState& state);
    void Compact();

    Runtime& _runtime;
    std::vector<std::shared_ptr<Detail::SequenceState>> _running;  // in start order
    uint64_t _updatePasses = 0;
    uint64_t _endOfFramePasses = 0;
    uint64_t _physicsPasses = 0;
    int _passDepth = 0;
    bool _ended = false;  // some record has ended since the last compaction
    bool _closing = false;
};

}  // namespace Engine
