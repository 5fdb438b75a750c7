// Per-frame cost of the Animation stage: N animators on a character-like controller (idle /
// run / attack with a trigger, a bool and an exit time; events on the run loop), each on
// its own object.

#include <benchmark/benchmark.h>

#include "engine/animation/animation_event_receiver.h"
#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace {

using namespace Engine;

// Sits on the same object as the Animator and counts the steps it is sent, so the benchmark
// includes the delivery of events to a handler.
class Footsteps : public Component, public AnimationEventReceiver {
public:
    Footsteps() {
        // The name has to match the events of the Run state in Character(), or the steps would not
        // be counted.
        HandleAnimationEvent("Step", [this] { ++steps; });
    }
    int steps = 0;
};

// Idle and Run swap on the Running bool; Attack goes back to Idle by exit time. Nothing here sets
// the Attack parameter, so the animators stay in Idle or Run and that transition only adds the
// cost of testing it.
std::shared_ptr<const AnimatorController> Character() {
    AnimatorControllerDef def{
        .name = "Character",
        .parameters = {{.name = "Attack"},
                       {.name = "Running", .type = AnimatorParameterType::Bool}},
        .layers = {{.name = "Base",
                    .states = {{.name = "Idle", .loop = true},
                               {.name = "Run",
                                .length = 0.8f,
                                .loop = true,
                                .events = {{0.25f, "Step"}, {0.75f, "Step"}}},
                               {.name = "Attack", .length = 0.5f}},
                    .transitions = {{.to = "Attack", .conditions = {{"Attack"}}},
                                    {.from = "Idle", .to = "Run", .conditions = {{"Running"}}},
                                    {.from = "Run",
                                     .to = "Idle",
                                     .conditions = {{"Running", AnimatorConditionMode::IfNot}}},
                                    {.from = "Attack", .to = "Idle", .exitTime = 1.0f}}}}};
    return AnimatorController::Build(def).controller;
}

// running = 1: every animator plays the run loop and fires its footsteps.
void BM_AnimationStage(benchmark::State& state) {
    Runtime runtime;
    const int count = int(state.range(0));
    auto controller = Character();
    for (int i = 0; i < count; ++i) {
        GameObject& object = GameObject::Create("character");
        object.AddComponent<Footsteps>();
        auto& animator = object.AddComponent<Animator>(AnimatorDef{.controller = controller});
        animator.SetBool("Running", state.range(1) != 0);
    }
    // A full frame before the timing takes the first-frame work of the new components out of the
    // measurement.
    runtime.Step();
    auto& system = runtime.GetService<AnimationSystem>();
    // Runs this one stage instead of a whole frame, so the other stages do not add to the result.
    for (auto _ : state) system.RunStage(FrameStage::Animation);
    // The rate is count times iterations over time, and kInvert turns it into time per animator:
    // 1000 animators in 50 µs give 50 ns each.
    state.counters["ns_per_animator"] = benchmark::Counter(
        double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// The idle row is the baseline; its difference from the running row is the price of the run loop
// and its events.
BENCHMARK(BM_AnimationStage)
    ->ArgNames({"animators", "running"})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
