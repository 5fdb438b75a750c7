// Per-frame dispatch cost of the runtime: one frame over N live components.

#include <benchmark/benchmark.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace {

class Ticker : public Engine::Component {
public:
    int ticks = 0;
    void OnUpdate() override { ++ticks; }
};

void BM_FrameDispatch(benchmark::State& state) {
    Engine::Runtime runtime;
    const int count = int(state.range(0));
    // Ten components per object, as a character or a page would have.
    for (int i = 0; i < count / 10; ++i) {
        Engine::GameObject& object = Engine::GameObject::Create("object");
        for (int c = 0; c < 10; ++c) object.AddComponent<Ticker>();
    }
    runtime.Step();
    for (auto _ : state) runtime.Step();
    state.counters["ns_per_component"] = benchmark::Counter(
        double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
