/*
 * Drives a headless runtime frame by frame and checks the order in which services and component
 * callbacks run. Recording services and a recording component push names into one shared journal,
 * which the tests compare with the expected sequence. A service is made by the first GetService
 * call for its type, so a different stage list, being a different type, gives a separate service.
 * The last test swaps the assert handler to check who may claim a stage.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/assert.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

using namespace Engine;

namespace {

using Journal = std::vector<std::string>;

// A service that notes each stage it runs in.
template <FrameStage... S>
class StageRecorder final : public Service {
public:
    explicit StageRecorder(Runtime&) {}
    FrameStages Stages() const override { return {S...}; }
    void RunStage(FrameStage stage) override {
        // The service is constructed before Record can hand it a journal, so the pointer may still
        // be null here.
        if (journal) journal->push_back(std::string(FrameStageName(stage)));
    }
    Journal* journal = nullptr;
};

class FrameRecorder : public Component {
public:
    explicit FrameRecorder(Journal& journal) : _journal(journal) {}
    void OnStart() override { _journal.push_back("Start"); }
    void OnPhysicsStep() override { _journal.push_back("PhysicsStep"); }
    void OnUpdate() override { _journal.push_back("Update"); }
    void OnLateUpdate() override { _journal.push_back("LateUpdate"); }
    void OnDestroy() override { _journal.push_back("DestroyFlush"); }

private:
    Journal& _journal;
};

template <class T>
void Record(Runtime& runtime, Journal& journal) {
    // GetService makes the service if it does not exist yet, so the order of Record calls is the
    // order of creation.
    runtime.GetService<T>().journal = &journal;
}

TEST(FramePipeline, ServicesRunInTheDeclaredOrderWhateverOrderTheyWereMadeIn) {
    // Equal frame and fixed step lengths give exactly one physics step, so each fixed-step name
    // appears once in the journal.
    Runtime runtime({.frameTime = 0.02f, .fixedDeltaTime = 0.02f});
    Journal journal;
    // Made in the reverse of the frame order, and one service with stages far apart.
    Record<StageRecorder<FrameStage::Render>>(runtime, journal);
    Record<StageRecorder<FrameStage::AfterSimulate, FrameStage::Sequences, FrameStage::EndOfFrame>>(
        runtime, journal);
    Record<StageRecorder<FrameStage::Audio>>(runtime, journal);
    Record<StageRecorder<FrameStage::Particles>>(runtime, journal);
    Record<StageRecorder<FrameStage::Animation>>(runtime, journal);
    Record<StageRecorder<FrameStage::DelayedCalls>>(runtime, journal);
    Record<StageRecorder<FrameStage::Tweens>>(runtime, journal);
    Record<StageRecorder<FrameStage::Simulate>>(runtime, journal);
    Record<StageRecorder<FrameStage::Navigation>>(runtime, journal);
    Record<StageRecorder<FrameStage::RoutePointers>>(runtime, journal);
    Record<StageRecorder<FrameStage::ReadInput>>(runtime, journal);

    GameObject& object = GameObject::Create("recorder");
    object.AddComponent<FrameRecorder>(journal);
    // LoadScene only queues the load. The builder runs inside Step, which is why SceneLoad comes
    // last, after the destroy flush.
    runtime.Scenes().Register("next", [&](Scene&) { journal.push_back("SceneLoad"); });
    runtime.Scenes().LoadScene("next");
    // Destroying before the frame still lets the object run all its callbacks. OnDestroy waits for
    // the flush after Render.
    Destroy(object);
    runtime.Step();

    EXPECT_EQ(journal, (Journal{"ReadInput", "RoutePointers", "Start", "Navigation", "PhysicsStep",
                                "Simulate", "AfterSimulate", "Update", "Sequences", "Tweens",
                                "DelayedCalls", "Animation", "Particles", "LateUpdate", "Audio",
                                "EndOfFrame", "Render", "DestroyFlush", "SceneLoad"}));
}

TEST(FramePipeline, TheFixedStepGroupRunsOncePerPhysicsStep) {
    Runtime runtime({.frameTime = 0.05f, .fixedDeltaTime = 0.02f});
    Journal journal;
    Record<StageRecorder<FrameStage::Simulate>>(runtime, journal);
    Record<StageRecorder<FrameStage::AfterSimulate>>(runtime, journal);
    // Tweens stands for the per-frame stages: it appears once after both physics steps, not once
    // per step.
    Record<StageRecorder<FrameStage::Tweens>>(runtime, journal);
    runtime.Step();  // 0.05 s: two steps, 0.01 s carried over
    EXPECT_EQ(journal,
              (Journal{"Simulate", "AfterSimulate", "Simulate", "AfterSimulate", "Tweens"}));
    journal.clear();
    runtime.Step();  // 0.06 s: three steps
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Simulate"), 3);
}

TEST(FramePipeline, AServiceMadeDuringAFrameJoinsItsStageInThatFrame) {
    Runtime runtime;
    Journal journal;
    using Late = StageRecorder<FrameStage::Render>;
    class Maker : public Component {
    public:
        explicit Maker(Journal& journal) : _journal(journal) {}
        void OnUpdate() override {
            // Render comes later in the frame than Update, so a service made here is still in
            // time. The lookup keeps later updates from recording it again.
            if (!Runtime::Current().FindService<Late>()) Record<Late>(Runtime::Current(), _journal);
        }

    private:
        Journal& _journal;
    };
    GameObject::Create("maker").AddComponent<Maker>(journal);
    runtime.Step();
    EXPECT_EQ(journal, (Journal{"Render"}));
    EXPECT_EQ(runtime.StageService(FrameStage::Render), runtime.FindService<Late>());
}

TEST(FramePipeline, AStageBelongsToOneServiceAndRuntimeStagesToNone) {
    Runtime runtime;
    // Throwing turns a failed assert into something EXPECT_THROW can catch.
    AssertHandler previous =
        SetAssertHandler([](auto, auto, auto, int) { throw std::logic_error("assert"); });
    runtime.GetService<StageRecorder<FrameStage::Tweens>>();
    // Tweens is already taken, so the whole service is refused. The extra parentheses keep the
    // template comma from splitting the macro argument.
    EXPECT_THROW((runtime.GetService<StageRecorder<FrameStage::Tweens, FrameStage::Render>>()),
                 std::logic_error);
    // Update is run by the runtime itself, so no service may claim it.
    EXPECT_THROW(runtime.GetService<StageRecorder<FrameStage::Update>>(), std::logic_error);
    SetAssertHandler(previous);
    // The refused service also listed Render, and must not have kept that free stage.
    EXPECT_EQ(runtime.StageService(FrameStage::Render), nullptr);
}

}  // namespace
