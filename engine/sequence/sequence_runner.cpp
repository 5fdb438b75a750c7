#include "engine/sequence/sequence_runner.h"

#include <algorithm>
#include <exception>

#include "engine/core/assert.h"
#include "engine/core/runtime.h"
#include "engine/sequence/sequence_internal.h"

namespace Engine {

using Detail::kClockTolerance;
using Detail::SequenceState;
using Detail::WaitKind;

SequenceRunner::SequenceRunner(Runtime& runtime) : _runtime(runtime) {}

SequenceRunner::~SequenceRunner() {
    _closing = true;
    // Index loop: ending a frame runs destructors of its locals, which may stop others.
    for (size_t i = 0; i < _running.size(); ++i) End(*_running[i]);
    _running.clear();
}

SequenceHandle SequenceRunner::Start(Component& owner, Sequence sequence) {
    Sequence::Handle coroutine = sequence.Release();
    if (!coroutine) return {};
    if (_closing) {
        coroutine.destroy();
        return {};
    }
    auto state = std::make_shared<SequenceState>();
    state->runner = this;
    state->root = coroutine;
    state->owner = Ref<Component>(owner);
    state->hasOwner = true;
    coroutine.promise().state = state.get();
    _running.push_back(state);
    SequenceHandle handle(state);
    Run(*state, coroutine);
    return handle;
}

void SequenceRunner::AdoptTask(Detail::PromiseBase& promise, std::coroutine_handle<> task) {
    auto state = std::make_shared<SequenceState>();
    state->runner = this;
    state->root = task;
    promise.state = state.get();
    _running.push_back(std::move(state));
    // The task's body runs on from here inside the caller; if the runner is closing, its first
    // wait is simply never resumed and the frame goes with the runner.
}

void SequenceRunner::Stop(SequenceState& state) {
    if (!state.root) return;
    if (state.executing) {
        state.stopRequested = true;
        return;
    }
    End(state);
}

void SequenceRunner::StopAll(const Component& owner) {
    for (size_t i = 0; i < _running.size(); ++i) {
        SequenceState& state = *_running[i];
        if (state.hasOwner && state.owner.Get() == &owner) Stop(state);
    }
}

int SequenceRunner::RunningCount() const {
    return int(std::count_if(_running.begin(), _running.end(),
                             [](const auto& state) { return state->Running(); }));
}

void SequenceRunner::Suspend(SequenceState& state, std::coroutine_handle<> leaf,
                             const Detail::WaitRequest& wait) {
    const Clocks& clocks = _runtime.GetClocks();
    state.leaf = leaf;
    state.kind = wait.kind;
    state.test = wait.test;
    state.context = wait.context;
    switch (wait.kind) {
        case WaitKind::GameSeconds:
            state.target = clocks.time + wait.seconds;
            break;
        case WaitKind::UnscaledSeconds:
            state.target = clocks.unscaledTime + wait.seconds;
            break;
        case WaitKind::RealSeconds:
            state.target = clocks.realTime + wait.seconds;
            break;
        case WaitKind::Frames:
            state.frame = clocks.frameCount + std::max<int64_t>(1, wait.frames);
            break;
        default:
            break;
    }
    switch (PassOf(wait.kind)) {
        case Pass::Update:
            state.pass = _updatePasses;
            break;
        case Pass::EndOfFrame:
            state.pass = _endOfFramePasses;
            break;
        case Pass::Physics:
            state.pass = _physicsPasses;
            break;
        case Pass::None:
            SHADEHOLD_ASSERT(false, "a wait needs a kind");
            break;
    }
}

SequenceRunner::Pass SequenceRunner::PassOf(WaitKind kind) {
    switch (kind) {
        case WaitKind::GameSeconds:
        case WaitKind::UnscaledSeconds:
        case WaitKind::RealSeconds:
        case WaitKind::Frames:
        case WaitKind::Predicate:
            return Pass::Update;
        case WaitKind::EndOfFrame:
            return Pass::EndOfFrame;
        case WaitKind::PhysicsStep:
            return Pass::Physics;
        case WaitKind::None:
            break;
    }
    return Pass::None;
}

void SequenceRunner::RunStage(FrameStage stage) {
    switch (stage) {
        case FrameStage::AfterSimulate:
            RunPass(Pass::Physics, _physicsPasses);
            break;
        case FrameStage::Sequences:
            RunPass(Pass::Update, _updatePasses);
            break;
        case FrameStage::EndOfFrame:
            RunPass(Pass::EndOfFrame, _endOfFramePasses);
            break;
        default:
            break;
    }
}

void SequenceRunner::RunPass(Pass pass, uint64_t& counter) {
    ++counter;
    ++_passDepth;
    // Records added during the pass began in it and wait for a later one.
    const size_t count = _running.size();
    for (size_t i = 0; i < count; ++i) {
        SequenceState& state = *_running[i];
        if (!state.root || state.executing) continue;
        // A sequence whose owner has gone is freed by the pass of its wait or by the next
        // update pass, whichever comes first, so none waits long for a rare phase.
        if ((pass == Pass::Update || PassOf(state.kind) == pass) && state.GuardLost()) {
            End(state);
            continue;
        }
        if (PassOf(state.kind) != pass || state.pass >= counter) continue;
        // A predicate lives in the coroutine frame: while it runs, a stop only marks the record.
        bool over = false;
        state.executing = true;
        try {
            over = WaitOver(state);
        } catch (...) {
            // The predicate runs outside the coroutine; its failure ends the sequence the same.
            Detail::LogFailure(state, std::current_exception());
            state.stopRequested = true;
        }
        state.executing = false;
        if (state.stopRequested || state.GuardLost()) {
            End(state);
        } else if (over) {
            std::coroutine_handle<> leaf = state.leaf;
            state.kind = WaitKind::None;
            state.leaf = {};
            Run(state, leaf);
        }
    }
    --_passDepth;
    if (_passDepth == 0) Compact();
}

bool SequenceRunner::WaitOver(const SequenceState& state) const {
    const Clocks& clocks = _runtime.GetClocks();
    switch (state.kind) {
        case WaitKind::GameSeconds:
            return clocks.time + kClockTolerance >= state.target;
        case WaitKind::UnscaledSeconds:
            return clocks.unscaledTime + kClockTolerance >= state.target;
        case WaitKind::RealSeconds:
            return clocks.realTime + kClockTolerance >= state.target;
        case WaitKind::Frames:
            return clocks.frameCount >= state.frame;
        case WaitKind::Predicate:
            return state.test(state.context);
        case WaitKind::EndOfFrame:
        case WaitKind::PhysicsStep:
            return true;
        case WaitKind::None:
            break;
    }
    return false;
}

void SequenceRunner::Run(SequenceState& state, std::coroutine_handle<> coroutine) {
    // `state` stays alive across the resume: records leave `_running` only in Compact, which
    // never runs while a coroutine does.
    state.executing = true;
    coroutine.resume();
    // A nested sequence that finished hands over to its parent here, so a parent looping over
    // children keeps a flat stack.
    while (state.root && state.handOver) {
        state.handOver = false;
        std::exchange(state.leaf, {}).resume();
    }
    state.executing = false;
    if (state.root && (state.stopRequested || state.GuardLost())) End(state);
}

void SequenceRunner::RootEnded(SequenceState& state) {
    _ended = true;
    state.root = {};
    state.leaf = {};
    state.kind = WaitKind::None;
}

void SequenceRunner::End(SequenceState& state) {
    _ended = true;
    std::coroutine_handle<> root = std::exchange(state.root, {});
    state.leaf = {};
    state.kind = WaitKind::None;
    if (root) root.destroy();
}

void SequenceRunner::Compact() {
    if (!_ended) return;
    _ended = false;
    std::erase_if(_running, [](const auto& state) { return !state->root; });
}

}  // namespace Engine
