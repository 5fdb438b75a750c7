/*
 * Steps a Runtime in 0.1 s frames and checks how an Animator moves between states: which
 * transition is taken, what becomes of triggers and bools, and how speed, clock, layers and Play
 * change the result. Parameters are set first and act on the state when the runtime steps, while
 * Play and SetController show their effect at once. Within a frame the current state advances
 * before a transition starts, so a state just entered still stands at time 0 when the frame ends.
 * The worked times in the tests rely on that order.
 */
#include "engine/animation/animator.h"

#include <gtest/gtest.h>

#include "engine/animation/animation_system.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "tests/engine/animation/animation_test_support.h"

namespace Engine {
namespace {

using namespace AnimationTest;

// Idle loops; a trigger starts a half-second Attack that returns to Idle at its end.
AnimatorControllerDef Attacks() {
    // Tests below edit transitions by index, so their order matters: 0 is the one to Die, which
    // names no source and so applies from any state, and 3 is Idle to Run. A new transition put
    // before them would send those edits to the wrong one. Parameters without a type act as
    // triggers here.
    return {
        .name = "Hunter",
        .parameters = {{.name = "Attack"},
                       {.name = "Running", .type = AnimatorParameterType::Bool},
                       {.name = "Die"}},
        .layers = {{.name = "Base",
                    .states = {{.name = "Idle", .loop = true},
                               {.name = "Attack", .length = 0.5f},
                               {.name = "Run", .loop = true},
                               {.name = "Die", .loop = true}},
                    .transitions = {{.to = "Die", .conditions = {{"Die"}}},
                                    {.from = "Idle", .to = "Attack", .conditions = {{"Attack"}}},
                                    {.from = "Attack", .to = "Idle", .exitTime = 1.0f},
                                    {.from = "Idle", .to = "Run", .conditions = {{"Running"}}},
                                    {.from = "Run",
                                     .to = "Idle",
                                     .conditions = {{"Running", AnimatorConditionMode::IfNot}}}}}}};
}

class AnimatorTest : public ::testing::Test {
protected:
    Runtime runtime{{.frameTime = 0.1f}};
};

TEST_F(AnimatorTest, ATriggerStartsItsTransitionOnceAndIsConsumed) {
    Animator& animator = MakeAnimator(Attacks());
    // The description names no default state, so the first one listed is current, even before a
    // step.
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    animator.SetTrigger("Attack");
    runtime.Step();
    EXPECT_EQ(animator.CurrentStateName(), "Attack");
    EXPECT_FALSE(animator.IsTriggerSet(Animator::StringToHash("Attack")));

    // Attack stands at 0 here. It ends after about 0.5 s, and Idle plays for the rest; a trigger
    // still set would start Attack again.
    runtime.RunFor(0.7f);  // Attack ends at its exit time and does not come back
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    runtime.RunFor(1.0f);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, ATriggerNoTransitionUsesYetWaitsUntilOneDoes) {
    Animator& animator = MakeAnimator(Attacks());
    animator.SetTrigger("Attack");
    runtime.Step();
    animator.SetTrigger("Attack");  // Attack has no transition on it
    runtime.Step();
    EXPECT_TRUE(animator.IsTriggerSet(Animator::StringToHash("Attack")));
    // Attack has played 0.1 of its 0.5 s. Another 0.4 s ends it, which leaves a frame for Idle to
    // take the trigger.
    runtime.RunFor(0.5f);  // back in Idle, the waiting trigger is taken at once
    EXPECT_EQ(animator.CurrentStateName(), "Attack");
    EXPECT_FALSE(animator.IsTriggerSet(Animator::StringToHash("Attack")));

    animator.SetTrigger("Attack");
    // Taken back before a step can use it, so Idle finds nothing to act on when Attack ends.
    animator.ResetTrigger("Attack");
    runtime.RunFor(1.0f);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, BoolsHoldTheirStateBothWays) {
    Animator& animator = MakeAnimator(Attacks());
    animator.SetBool("Running", true);
    EXPECT_TRUE(animator.GetBool("Running"));
    runtime.Step();
    EXPECT_EQ(animator.CurrentStateName(), "Run");
    runtime.RunFrames(5);
    EXPECT_EQ(animator.CurrentStateName(), "Run");  // a bool is not consumed
    // The way back has the condition IfNot on the same parameter and no exit time, so clearing the
    // bool is what ends Run.
    animator.SetBool("Running", false);
    runtime.Step();
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, AnAnyStateTransitionLeavesEveryStateButRestartsItsOwnOnlyWhenAllowed) {
    for (bool toSelf : {false, true}) {
        AnimatorControllerDef def = Attacks();
        // Transition 0 has no source state, so it would also apply while Die itself is current.
        // This flag decides whether it may then restart Die.
        def.layers[0].transitions[0].canTransitionToSelf = toSelf;
        Animator& animator = MakeAnimator(def);
        // Starting from Run rather than Idle shows that the transition is not tied to the first
        // state.
        animator.Play("Run");
        animator.SetTrigger("Die");
        runtime.Step();
        EXPECT_EQ(animator.CurrentStateName(), "Die") << toSelf;
        // Die was entered at 0, so five frames bring it to 0.5. The next one either restarts it or
        // plays on to 0.6.
        runtime.RunFrames(5);
        animator.SetTrigger("Die");
        runtime.Step();
        EXPECT_EQ(animator.CurrentStateName(), "Die");
        // Restarted: time 0 after this frame's transition; else it played on.
        EXPECT_NEAR(animator.NormalizedTime(), toSelf ? 0.0f : 0.6f, 1e-4f) << toSelf;
        // A trigger is consumed only by a transition that is taken. When Die may not restart
        // itself, the second trigger stays set.
        EXPECT_EQ(animator.IsTriggerSet(Animator::StringToHash("Die")), !toSelf);
    }
}

TEST_F(AnimatorTest, ALoopingStateReachesItsExitTimeOncePerLoop) {
    AnimatorControllerDef def{
        .name = "Door",
        .parameters = {{.name = "Ready", .type = AnimatorParameterType::Bool}},
        .layers = {
            {.name = "Base",
             .states = {{.name = "Loop", .loop = true}, {.name = "Done"}},
             .transitions = {
                 {.from = "Loop", .to = "Done", .conditions = {{"Ready"}}, .exitTime = 0.5f}}}}};
    Animator& animator = MakeAnimator(def);
    runtime.RunFrames(7);
    animator.SetBool("Ready", true);  // the mark of this loop has passed
    // Ready turns true at 0.7, past the mark at 0.5. The next mark is 1.5, and these seven frames
    // stop short of it at 1.4. The 0.2 s step afterwards goes to 1.6 and crosses it.
    runtime.RunFrames(7);
    EXPECT_EQ(animator.CurrentStateName(), "Loop");
    EXPECT_NEAR(animator.NormalizedTime(), 1.4f, 1e-4f);
    runtime.StepBy(0.2f);
    EXPECT_EQ(animator.CurrentStateName(), "Done");
}

TEST_F(AnimatorTest, ATimedTransitionPlaysBothStatesUntilItEnds) {
    AnimatorControllerDef def = Attacks();
    // Transition 3 is Idle to Run. With a duration of 0.25 s it needs three frames after the one
    // that starts it.
    def.layers[0].transitions[3].duration = 0.25f;
    Animator& animator = MakeAnimator(def);
    animator.SetBool("Running", true);
    runtime.Step();
    EXPECT_TRUE(animator.IsInTransition());
    // During the blend the state being left remains the current one, and the target is reported as
    // the next one.
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_EQ(animator.NextStateName(), "Run");
    runtime.Step();
    // The blend began at 0 in the frame before, so one frame is 0.1 of 0.25 s, or 0.4. Run has
    // played 0.1 by now, and Idle, which was playing a frame longer, 0.2.
    EXPECT_NEAR(animator.TransitionProgress(), 0.4f, 1e-4f);
    EXPECT_NEAR(animator.NextNormalizedTime(), 0.1f, 1e-4f);
    EXPECT_NEAR(animator.NormalizedTime(), 0.2f, 1e-4f);
    animator.SetTrigger("Die");  // no transition starts while one runs
    // Progress reaches 0.8 here, so the blend is still running and the trigger for Die has to
    // wait.
    runtime.Step();
    EXPECT_EQ(animator.NextStateName(), "Run");
    // The blend ends, Run takes over and the waiting any-state transition leaves it at once.
    runtime.Step();
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_EQ(animator.NextStateName(), "");
    EXPECT_EQ(animator.CurrentStateName(), "Die");
}

TEST_F(AnimatorTest, ADisabledAnimatorOrOneOnAnInactiveObjectAdvancesNothing) {
    // Both ways of switching the animator off have to give the same result.
    for (bool disableObject : {false, true}) {
        Animator& animator = MakeAnimator(Attacks());
        runtime.RunFrames(2);
        if (disableObject) {
            animator.GetGameObject().SetActive(false);
        } else {
            animator.SetEnabled(false);
        }
        // Parameters can still be set while the animator is off. The trigger is kept and acts in
        // the first frame after it is back on.
        animator.SetTrigger("Attack");
        runtime.RunFrames(5);
        EXPECT_NEAR(animator.NormalizedTime(), 0.2f, 1e-4f);
        EXPECT_EQ(animator.CurrentStateName(), "Idle");
        // Both switches are turned on in either pass, which changes nothing for the one that was
        // on already.
        animator.GetGameObject().SetActive(true);
        animator.SetEnabled(true);
        runtime.Step();
        EXPECT_EQ(animator.CurrentStateName(), "Attack");  // the state and trigger were kept
    }
    // Each pass made one animator and destroyed none, and switching them off and on again has not
    // made either count twice.
    EXPECT_EQ(runtime.GetService<AnimationSystem>().LiveCount(), 2);
}

TEST_F(AnimatorTest, UpdateModeChoosesTheScaledOrUnscaledClock) {
    Animator& scaled = MakeAnimator(Attacks(), "scaled");
    Animator& unscaled = MakeAnimator(Attacks(), "unscaled");
    unscaled.SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    Time::SetTimeScale(0.5f);
    // Four frames are 0.4 s on the unscaled clock, and 0.2 s on the one scaled by 0.5.
    runtime.RunFrames(4);
    EXPECT_NEAR(scaled.NormalizedTime(), 0.2f, 1e-4f);
    EXPECT_NEAR(unscaled.NormalizedTime(), 0.4f, 1e-4f);
}

TEST_F(AnimatorTest, AnimatorAndStateSpeedsScalePlayback) {
    AnimatorControllerDef def = OneState(2.0f, true, {});
    def.layers[0].states[0].speed = 0.5f;
    Animator& animator = MakeAnimator(def);
    animator.SetSpeed(3.0f);
    runtime.RunFrames(4);  // 0.4 s * 3 * 0.5 over a 2 s state
    EXPECT_NEAR(animator.NormalizedTime(), 0.3f, 1e-4f);
    // A negative speed becomes 0, so playback can stop but not run backwards.
    animator.SetSpeed(-1);
    EXPECT_EQ(animator.Speed(), 0.0f);
}

TEST_F(AnimatorTest, PlayJumpsAtOnceAndDropsARunningTransition) {
    AnimatorControllerDef def = Attacks();
    // A blend of a full second is certain to be running still when Play is called one frame later.
    def.layers[0].transitions[3].duration = 1.0f;
    Animator& animator = MakeAnimator(def);
    animator.SetBool("Running", true);
    runtime.Step();
    ASSERT_TRUE(animator.IsInTransition());
    // The arguments after the name are the layer and the normalised time to start from. The checks
    // follow without a step, so the jump cannot wait for the next frame.
    animator.Play("Attack", 0, 0.5f);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_EQ(animator.CurrentStateName(), "Attack");
    EXPECT_TRUE(animator.IsInState(Animator::StringToHash("Attack")));
    EXPECT_NEAR(animator.NormalizedTime(), 0.5f, 1e-6f);

    LogCapture log;
    // An unknown state gives a warning and leaves the current state as it was.
    animator.Play("Fly");
    EXPECT_EQ(animator.CurrentStateName(), "Attack");
    EXPECT_EQ(log.Count(LogLevel::Warning, "layer 0 has no state 'Fly'"), 1);
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersWarnAndChangeNothing) {
    Animator& animator = MakeAnimator(Attacks());
    LogCapture log;
    animator.SetBool("Attack", true);  // a trigger, not a bool
    animator.SetTrigger("Jump");
    // Running is a Bool, so SetFloat does not fit it. Only a hash is passed here, and a name
    // cannot be read back from a hash, so the check looks for a warning that shows the parameter
    // with a '#'.
    animator.SetFloat(Animator::StringToHash("Running"), 2.0f);
    EXPECT_FALSE(animator.IsTriggerSet(Animator::StringToHash("Attack")));
    EXPECT_EQ(log.Count(LogLevel::Warning, "no bool parameter 'Attack'"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no trigger parameter 'Jump'"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no float parameter '#"), 1);
    // A step follows to show that none of the three calls left anything behind that a transition
    // could act on.
    runtime.Step();
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, NumericConditionsCompareWithTheirThreshold) {
    using Mode = AnimatorConditionMode;
    // The value is a float for both kinds of parameter and is cast to int for the Int cases, which
    // use whole numbers only.
    struct Case {
        AnimatorParameterType type;
        Mode mode;
        float value;
        bool taken;
    };
    const Case cases[] = {
        {AnimatorParameterType::Float, Mode::Greater, 0.6f, true},
        {AnimatorParameterType::Float, Mode::Greater, 0.5f, false},
        {AnimatorParameterType::Float, Mode::Less, 0.4f, true},
        {AnimatorParameterType::Float, Mode::Less, 0.5f, false},
        {AnimatorParameterType::Int, Mode::Greater, 1, true},
        {AnimatorParameterType::Int, Mode::Less, -1, true},
        {AnimatorParameterType::Int, Mode::Less, 0, false},
        {AnimatorParameterType::Int, Mode::Equals, 3, false},
        {AnimatorParameterType::Int, Mode::NotEqual, 3, true},
    };
    for (const Case& c : cases) {
        // Int cases compare with 0, Float cases with 0.5. Greater and Less are strict: a Float of
        // exactly 0.5 takes neither, and an Int of 0 is not less than 0.
        const float threshold = c.type == AnimatorParameterType::Int ? 0.0f : 0.5f;
        AnimatorControllerDef def{
            .name = "Gauge",
            .parameters = {{.name = "Level", .type = c.type}},
            .layers = {{.name = "Base",
                        .states = {{.name = "Low", .loop = true}, {.name = "High", .loop = true}},
                        .transitions = {{.from = "Low",
                                         .to = "High",
                                         .conditions = {{"Level", c.mode, threshold}}}}}}};
        // Each case gets an animator of its own that starts in Low, so a case that reached High
        // cannot affect the next one.
        Animator& animator = MakeAnimator(def);
        if (c.type == AnimatorParameterType::Int) {
            animator.SetInteger("Level", int(c.value));
            EXPECT_EQ(animator.GetInteger("Level"), int(c.value));
        } else {
            animator.SetFloat("Level", c.value);
            EXPECT_EQ(animator.GetFloat("Level"), c.value);
        }
        runtime.Step();
        EXPECT_EQ(animator.CurrentStateName(), c.taken ? "High" : "Low")
            << int(c.mode) << " " << c.value;
    }
}

TEST_F(AnimatorTest, LayerWeightsAreClampedAndLayersFoundByName) {
    AnimatorControllerDef def = Attacks();
    def.layers.push_back({.name = "Upper", .weight = 0, .states = {{.name = "Wave"}}});
    Animator& animator = MakeAnimator(def);
    EXPECT_EQ(animator.LayerCount(), 2);
    EXPECT_EQ(animator.GetLayerIndex("Upper"), 1);
    // An unknown layer name gives -1, which is not a valid index for the other calls.
    EXPECT_EQ(animator.GetLayerIndex("Legs"), -1);
    EXPECT_EQ(animator.GetLayerWeight(1), 0.0f);
    animator.SetLayerWeight(1, 0.25f);
    EXPECT_EQ(animator.GetLayerWeight(1), 0.25f);
    // Weights are held within 0..1, so 3 is stored as 1 and -1 as 0.
    animator.SetLayerWeight(1, 3.0f);
    EXPECT_EQ(animator.GetLayerWeight(1), 1.0f);
    animator.SetLayerWeight(1, -1.0f);
    EXPECT_EQ(animator.GetLayerWeight(1), 0.0f);
    // Every layer runs its own state machine on the shared parameters.
    animator.SetTrigger("Attack");
    // The last weight set on Upper was clamped to 0, yet Wave still advances to 0.1: weight does
    // not hold back a layer's state machine. Upper has no transitions, so the trigger moves only
    // Base.
    runtime.Step();
    EXPECT_EQ(animator.CurrentStateName(0), "Attack");
    EXPECT_EQ(animator.CurrentStateName(1), "Wave");
    EXPECT_NEAR(animator.NormalizedTime(1), 0.1f, 1e-4f);
}

TEST_F(AnimatorTest, ATriggerSetInOnUpdateIsSeenInOnLateUpdateOfTheSameFrame) {
    // Sets the trigger in one callback and reads the state in the later one. This works only if
    // animators advance after OnUpdate and before OnLateUpdate of the same frame.
    struct Brain : Component {
        void OnUpdate() override { animator->SetTrigger("Attack"); }
        void OnLateUpdate() override { seen = animator->CurrentStateName(); }
        Animator* animator = nullptr;
        std::string seen;
    };
    Animator& animator = MakeAnimator(Attacks());
    auto& brain = animator.GetGameObject().AddComponent<Brain>();
    // Must be set before the first step, because OnUpdate uses the pointer without a check.
    brain.animator = &animator;
    runtime.Step();
    EXPECT_EQ(brain.seen, "Attack");
}

TEST_F(AnimatorTest, WithoutAControllerNothingHappens) {
    GameObject& object = GameObject::Create("Empty");
    // Added without an AnimatorDef, so there is no controller. Stepping and asking must still
    // work, and give zero layers and empty names.
    Animator& animator = object.AddComponent<Animator>();
    runtime.RunFrames(3);
    EXPECT_EQ(animator.LayerCount(), 0);
    EXPECT_EQ(animator.CurrentStateName(), "");
    EXPECT_FALSE(animator.IsInTransition());
    // A controller can be given later; its first state is current at once, before another step.
    animator.SetController(Controller(Attacks()));
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

}  // namespace
}  // namespace Engine
