// Per-frame cost of the tween phase: N running move tweens, each on its own object.

#include <benchmark/benchmark.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"

namespace {

using namespace Engine;

void MakeMoves(int count, bool nested) {
    Transform* parent = nested ? &GameObject::Create("parent").GetTransform() : nullptr;
    for (int i = 0; i < count; ++i) {
        Transform& t = GameObject::Create("mover", parent).GetTransform();
        // The default ease; endless yoyo loops keep every tween running.
        Tweening::Move(t, Vector3(float(i), 1, 2), 1).SetLoops(-1, Tweening::LoopType::Yoyo);
    }
}

// The tween phase alone, as the runtime calls it each frame.
void BM_TweenPhaseMoves(benchmark::State& state) {
    Runtime runtime;
    const int count = int(state.range(0));
    MakeMoves(count, state.range(1) != 0);
    runtime.Step();
    auto& manager = runtime.GetService<Tweening::TweenManager>();
    for (auto _ : state) manager.RunStage(FrameStage::Tweens);
    state.counters["ns_per_tween"] = benchmark::Counter(
        double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// nested = 1: every mover under one parent, so each world move converts through the parent.
BENCHMARK(BM_TweenPhaseMoves)
    ->ArgNames({"tweens", "nested"})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMicrosecond);

// A whole frame of a run whose only work is the tweens.
void BM_FrameWithMoves(benchmark::State& state) {
    Runtime runtime;
    const int count = int(state.range(0));
    MakeMoves(count, false);
    runtime.Step();
    for (auto _ : state) runtime.Step();
    state.counters["ns_per_tween"] = benchmark::Counter(
        double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithMoves)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
