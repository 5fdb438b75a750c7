/*
 * Drives an Animator through a Runtime and checks which animation events reach the receivers on
 * its object, how often and in which order. A test builds a controller description with OneState,
 * passes it to MakeAnimator, adds an EventLog to the same object and only then steps the runtime,
 * because the log notes just the calls made while it exists. Event times and frame counts are
 * picked so that the state's normalised time crosses a mark in a known frame. Later tests let a
 * handler destroy its object or change the state in the middle of a frame.
 */
#include <gtest/gtest.h>

#include "engine/animation/animation_event_receiver.h"
#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "tests/engine/animation/animation_test_support.h"

namespace Engine {
namespace {

using namespace AnimationTest;

class AnimationEventTest : public ::testing::Test {
protected:
    Runtime runtime{{.frameTime = 0.1f}};
};

TEST_F(AnimationEventTest, ALoopingStateFiresEachEventOncePerLoopFromItsFirstFrame) {
    Animator& animator = MakeAnimator(OneState(1.0f, true, {{0.25f, "Hit"}, {0.0f, "SprayStart"}}));
    auto& log = animator.GetGameObject().AddComponent<EventLog>();
    // The first step plays from 0 to 0.1, and the event at exactly 0.0 belongs to it, so a mark at
    // the very start is not skipped.
    runtime.Step();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"SprayStart"}));
    runtime.RunFrames(24);  // normalised time 2.5
    // Hit falls at 0.25, 1.25 and 2.25, SprayStart at 0, 1 and 2. The next marks, 3.0 and 3.25,
    // lie beyond 2.5.
    EXPECT_EQ(log.Count("Hit"), 3);
    EXPECT_EQ(log.Count("SprayStart"), 3);
    EXPECT_EQ(log.calls[1], "Hit");
}

TEST_F(AnimationEventTest, OneFrameThatCrossesSeveralLoopsFiresOncePerLoopUpToTheBound) {
    Animator& animator = MakeAnimator(OneState(0.1f, true, {{0.5f, "Hit"}}));
    auto& log = animator.GetGameObject().AddComponent<EventLog>();
    runtime.StepBy(0.33f);  // 3.3 loops: 0.5, 1.5, 2.5
    EXPECT_EQ(log.Count("Hit"), 3);
    // At speed 100 a 0.1 s frame plays 10 s of a 0.1 s state. The three calls from before stay in
    // the log, so the limit is added to them.
    animator.SetSpeed(100);
    runtime.StepBy(0.1f);  // a hundred loops in one frame
    EXPECT_EQ(log.Count("Hit"), 3 + Animator::MaxLoopsPerFrame);
}

TEST_F(AnimationEventTest, ANonLoopingStateFiresItsEventsOnceIncludingTheOneAtItsEnd) {
    Animator& animator = MakeAnimator(OneState(0.5f, false, {{0.5f, "Hit"}, {1.0f, "SprayStop"}}));
    auto& log = animator.GetGameObject().AddComponent<EventLog>();
    // Two seconds are four lengths of this state, yet each event is called once: time runs on past
    // 1 without wrapping round to the marks again.
    runtime.RunFor(2.0f);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"Hit", "SprayStop"}));
    EXPECT_GT(animator.NormalizedTime(), 1.0f);
}

TEST_F(AnimationEventTest, NoEventsWhileTheAnimatorIsDisabledOrItsLayerWeighsNothing) {
    AnimatorControllerDef def = OneState(1.0f, true, {{0.25f, "Hit"}});
    def.layers.push_back(
        {.name = "Upper",
         .weight = 0,
         .states = {{.name = "Wave", .loop = true, .events = {{0.5f, "SprayStart"}}}}});
    Animator& animator = MakeAnimator(def);
    auto& log = animator.GetGameObject().AddComponent<EventLog>();
    animator.SetEnabled(false);
    runtime.RunFor(2.0f);
    EXPECT_TRUE(log.calls.empty());
    animator.SetEnabled(true);
    // The two disabled seconds did not move the state, so three frames go from 0 to 0.3 and cross
    // 0.25 once.
    runtime.RunFrames(3);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"Hit"}));
    // Upper has already played to 0.3 at weight 0, so three more frames carry it over 0.5. Had it
    // stood still until now, it would only reach 0.3 and SprayStart would be missing.
    animator.SetLayerWeight(1, 0.5f);
    runtime.RunFrames(3);
    EXPECT_EQ(log.Count("SprayStart"), 1);
}

TEST_F(AnimationEventTest, EveryEnabledReceiverOfTheObjectHandlingTheNameIsCalled) {
    Animator& animator = MakeAnimator(OneState(1.0f, true, {{0.15f, "Hit"}, {0.15f, "Step"}}));
    GameObject& object = animator.GetGameObject();
    auto& first = object.AddComponent<EventLog>();
    auto& off = object.AddComponent<EventLog>();
    // This receiver is given Hit alone, and the default list of the others has no Step either,
    // which leaves Step without a handler.
    auto& second = object.AddComponent<EventLog>(std::vector<std::string>{"Hit"});
    off.SetEnabled(false);
    auto& elsewhere = GameObject::Create("Other").AddComponent<EventLog>();
    LogCapture capture;
    // Twelve frames reach 1.2 and cross both 0.15 and 1.15, so each event comes up twice.
    runtime.RunFrames(12);
    EXPECT_EQ(first.Count("Hit"), 2);
    EXPECT_EQ(second.Count("Hit"), 2);
    EXPECT_TRUE(off.calls.empty());
    EXPECT_TRUE(elsewhere.calls.empty());
    // "Step" has no handler: one warning per animator, not one per call.
    EXPECT_EQ(capture.Count(LogLevel::Warning, "no component handles animation event 'Step'"), 1);
}

TEST_F(AnimationEventTest, AHandlerThatDestroysItsOwnObjectEndsTheFrameSafely) {
    // Both events fall in one frame; the first destroys the object.
    Animator& animator = MakeAnimator(OneState(1.0f, true, {{0.2f, "Hit"}, {0.3f, "SprayStop"}}));
    // The Ref tests false once the object is gone. The plain animator reference must not be used
    // after that point.
    Ref<GameObject> object = &animator.GetGameObject();
    std::vector<std::string> calls;  // outlives the receiver
    object->AddComponent<EventLog>().then = [&](const std::string& operation) {
        calls.push_back(operation);
        Destroy(*object);
    };
    // A second animator in the same frame shows that the destroyed one does not stop the others
    // from being advanced.
    Animator& other = MakeAnimator(OneState(1.0f, true, {{0.2f, "Hit"}}), "Other");
    auto& otherLog = other.GetGameObject().AddComponent<EventLog>();
    runtime.StepBy(0.31f);
    EXPECT_FALSE(object);
    EXPECT_EQ(calls, (std::vector<std::string>{"Hit"}));
    EXPECT_EQ(otherLog.Count("Hit"), 1);
    // In all 2.31 s have passed, so the other animator has crossed 0.2, 1.2 and 2.2.
    runtime.RunFor(2.0f);
    EXPECT_EQ(otherLog.Count("Hit"), 3);
}

TEST_F(AnimationEventTest, AHandlerThatMovesTheStateEndsThatFramesEvents) {
    AnimatorControllerDef def = OneState(1.0f, true, {{0.2f, "Hit"}, {0.3f, "SprayStop"}});
    def.layers[0].states.push_back({.name = "Rest", .loop = true});
    Animator& animator = MakeAnimator(def);
    auto& log = animator.GetGameObject().AddComponent<EventLog>();
    log.then = [&](const std::string& operation) {
        // Both marks are crossed in this one frame, but after Play the remaining SprayStop belongs
        // to a state that is no longer current and is dropped.
        if (operation == "Hit") animator.Play("Rest");
    };
    runtime.StepBy(0.31f);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"Hit"}));
    EXPECT_EQ(animator.CurrentStateName(), "Rest");
    // Rest gets none of the frame's leftover time; it starts to play in the next frame.
    EXPECT_EQ(animator.NormalizedTime(), 0.0f);
}

TEST_F(AnimationEventTest, AHandlerCanBeReplacedByName) {
    struct Receiver : Component, AnimationEventReceiver {
        Receiver() {
            HandleAnimationEvent("Hit", [this] { value = 1; });
            // Registering a name again puts this handler in place of the earlier one, so the value
            // ends at 2.
            HandleAnimationEvent("Hit", [this] { value = 2; });
        }
        int value = 0;
    };
    Animator& animator = MakeAnimator(OneState(1.0f, true, {{0.0f, "Hit"}}));
    auto& receiver = animator.GetGameObject().AddComponent<Receiver>();
    EXPECT_TRUE(receiver.HandlesAnimationEvent(AnimatorHash("Hit")));
    EXPECT_FALSE(receiver.HandlesAnimationEvent(AnimatorHash("Miss")));
    runtime.Step();
    EXPECT_EQ(receiver.value, 2);
}

}  // namespace
}  // namespace Engine
