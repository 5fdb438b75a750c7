// Cost of resuming timed sequences: 1,000 sequences, each waiting one frame in a loop.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/sequence/sequence.h"
#include "engine/sequence/sequence_runner.h"

namespace {

class Holder : public Engine::Component {};

Engine::Sequence EveryFrame(int64_t& resumes) {
    while (true) {
        co_await Engine::WaitFrames(1);
        ++resumes;
    }
}

Engine::Sequence Nested(int64_t& resumes) {
    co_await Engine::WaitFrames(1);
    ++resumes;
}

Engine::Sequence EveryFrameNested(int64_t& resumes) {
    while (true) co_await Nested(resumes);
}

template <Engine::Sequence (*Body)(int64_t&)>
void ResumeThousand(benchmark::State& state) {
    Engine::Runtime runtime;
    Holder& owner = Engine::GameObject::Create("holder").AddComponent<Holder>();
    int64_t resumes = 0;
    for (int i = 0; i < 1000; ++i) Engine::StartSequence(owner, Body(resumes));
    runtime.RunFrames(2);
    const int64_t before = resumes;
    for (auto _ : state) runtime.Step();
    const int64_t done = resumes - before;
    state.SetItemsProcessed(done);
    state.counters["ns_per_resume"] = benchmark::Counter(
        double(done) * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One frame also runs the rest of the frame loop; with a single component it is small.
BENCHMARK(ResumeThousand<EveryFrame>)->Name("ResumeThousandOneFrameWaits");
// Each resume also starts (allocates) and finishes a nested sequence.
BENCHMARK(ResumeThousand<EveryFrameNested>)->Name("ResumeThousandNestedOneFrameWaits");

void EmptyFrame(benchmark::State& state) {
    Engine::Runtime runtime;
    Engine::GameObject::Create("holder").AddComponent<Holder>();
    runtime.GetService<Engine::SequenceRunner>();
    for (auto _ : state) runtime.Step();
}
BENCHMARK(EmptyFrame);

}  // namespace
