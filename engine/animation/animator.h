#pragma once
// Plays an AnimatorController on its game object: per layer a current state, its normalised
// time and a running transition; parameters that drive the transitions; animation events
// that call named operations on the object's AnimationEventReceiver components. Advances in
// the frame's Animation stage (after delayed calls, before OnLateUpdate) while live; a
// disabled animator (or one on an inactive object) keeps its state and advances nothing.
//
// One frame of a layer: its states advance by the frame time (times the animator's and the
// state's speed), events whose time was crossed fire in time order, then at most one
// transition is taken (any-state transitions first). A transition with duration 0 switches
// at once; a longer one plays both states until it ends, and no other transition starts
// meanwhile. A newly entered state starts at normalised time 0.
//
// Events: an event at time t fires when playback moves from before t to t or past it, so an
// event at 0 fires in the first frame of a state. A looping state fires each of its events
// once per loop crossed, also when one frame crosses several loops (only the last
// MaxLoopsPerFrame loops of one frame fire, a bound for absurd speeds). Events fire from layers
// with weight above 0, from both states of a running transition. After a handler that
// disables or destroys the animator or its object, the frame's remaining events are not
// fired.
//
// Names resolve through StringToHash once; the name overloads hash on each call. An unknown
// parameter or state, or a parameter of another type, logs a warning and changes nothing.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/animation/animator_hash.h"
#include "engine/core/component.h"

namespace Engine {

enum class AnimatorUpdateMode {
    Normal,        // the scaled game frame time
    UnscaledTime,  // the frame time without the time scale
};

struct AnimatorDef {
    std::shared_ptr<const AnimatorController> controller{};
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    float speed = 1;  // multiplies every state's speed, >= 0
};

class Animator final : public Component {
public:
    static constexpr int MaxLoopsPerFrame = 8;

    explicit Animator(AnimatorDef def = {});
    ~Animator() override;

    static constexpr int StringToHash(std::string_view name) { return AnimatorHash(name); }

    const std::shared_ptr<const AnimatorController>& Controller() const { return _controller; }
    // Puts every layer in its default state and every parameter at its default.
    void SetController(std::shared_ptr<const AnimatorController> controller);

    AnimatorUpdateMode UpdateMode() const { return _updateMode; }
    void SetUpdateMode(AnimatorUpdateMode mode) { _updateMode = mode; }
    float Speed() const { return _speed; }
    void SetSpeed(float speed);

    // Parameters. A trigger stays set until a transition consumes it or it is reset.
    void SetTrigger(int hash);
    void SetTrigger(std::string_view name);
    void ResetTrigger(int hash);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(int hash) const;
    void SetBool(int hash, bool value);
    void SetBool(std::string_view name, bool value);
    bool GetBool(int hash) const;
    bool GetBool(std::string_view name) const;
    void SetFloat(int hash, float value);
    void SetFloat(std::string_view name, float value);
    float GetFloat(int hash) const;
    float GetFloat(std::string_view name) const;
    void SetInteger(int hash, int value);
    void SetInteger(std::string_view name, int value);
    int GetInteger(int hash) const;
    int GetInteger(std::string_view name) const;

    // Layers; an index out of range asserts.
    int LayerCount() const { return int(_layers.size()); }
    int GetLayerIndex(std::string_view name) const;  // -1 when absent
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);  // clamped to 0..1

    // Jumps to the state now, at `normalizedTime`, dropping a running transition. An
    // unknown state logs a warning and changes nothing.
    void Play(int stateHash, int layer = 0, float normalizedTime = 0);
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0);

    // The state playing (the source while a transition runs); empty without a controller.
    const std::string& CurrentStateName(int layer = 0) const;
    bool IsInState(int stateHash, int layer = 0) const;
    float NormalizedTime(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    // The transition's target while one runs, else empty.
    const std::string& NextStateName(int layer = 0) const;
    float NextNormalizedTime(int layer = 0) const;
    // 0..1 through a running transition, else 0.
    float TransitionProgress(int layer = 0) const;

    // Advances by `deltaSeconds` of the animator's clock (the animation service calls this).
    void Advance(float deltaSeconds);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;

    struct LayerState {
        int state = 0;
        double time = 0;  // normalised; double, so a long idle loop keeps its precision
        int next = -1;    // transition target, -1: none
        double nextTime = 0;
        float transitionElapsed = 0;
        float transitionDuration = 0;
        float weight = 1;
        // Not advanced since entered: an event or exit time at the entry time counts.
        bool fresh = true;
        bool nextFresh = true;
    };
    struct ParameterValue {
        float number = 0;  // Float
        int integer = 0;   // Int, and Bool / Trigger as 0 or 1
    };

    const AnimatorController::Layer& LayerDef(int layer) const;
    const LayerState& Layer(int layer) const;
    // The parameter index of `hash` when it has `type`, else -1 with a warning that names
    // `name` (when known) or the hash.
    int Find(int hash, AnimatorParameterType type, std::string_view name) const;
    ParameterValue* Slot(int hash, AnimatorParameterType type, std::string_view name);
    const ParameterValue* Slot(int hash, AnimatorParameterType type, std::string_view name) const;
    void SetTrigger(int hash, std::string_view name);
    void ResetTrigger(int hash, std::string_view name);
    void SetBool(int hash, std::string_view name, bool value);
    bool GetBool(int hash, std::string_view name) const;
    void SetFloat(int hash, std::string_view name, float value);
    float GetFloat(int hash, std::string_view name) const;
    void SetInteger(int hash, std::string_view name, int value);
    int GetInteger(int hash, std::string_view name) const;
    void PlayState(int stateHash, int layer, float normalizedTime, std::string_view name);
    // Each returns false when a handler stopped the frame (the animator is then not touched).
    bool AdvanceLayer(int index, float deltaSeconds);
    // Moves one state's time on and fires the events it crossed.
    bool AdvanceState(const AnimatorController::State& state, double& time, bool& fresh,
                      float deltaSeconds, bool fireEvents);
    bool FireEvents(const AnimatorController::State& state, double from, double to,
                    bool includeFrom);
    void CallOperation(const AnimatorController::Event& event);
    void TryTransitions(int index, double previousTime, bool wasFresh);
    bool ConditionsHold(const AnimatorController::Transition& transition) const;
    void StartTransition(LayerState& layer, const AnimatorController::Transition& transition);

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<LayerState> _layers;
    std::vector<ParameterValue> _parameters;
    AnimatorUpdateMode _updateMode;
    float _speed;
    int _changeCount = 0;  // bumped by Play and SetController: a handler moved the state
    int _listIndex = -1;   // slot in the animation service's list while live
    bool _warnedNoReceiver = false;
};

}  // namespace Engine
