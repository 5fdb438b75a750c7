#pragma once
// The animator controller asset: what an Animator plays. Layers, each a state machine of
// states and transitions, share one set of parameters. Build one from a description with
// AnimatorController::Build; the result is immutable and shared by every animator using it.
//
// Times: a state's `length` is seconds of playback at speed 1; its normalised time is the
// number of lengths played (0..1 over the first pass, 1..2 over the second loop, ...; a
// non-looping state keeps counting past 1 while it holds its last pose).

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

enum class AnimatorParameterType { Trigger, Bool, Float, Int };

struct AnimatorParameterDef {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float defaultFloat = 0;    // Float
    int defaultInt = 0;        // Int
    bool defaultBool = false;  // Bool
};

// A named operation called on the animator's object when playback crosses `normalizedTime`.
struct AnimationEventDef {
    float normalizedTime = 0;  // 0..1 within one pass of the state
    std::string operation;
};

struct AnimatorStateDef {
    std::string name;
    float length = 1;  // seconds, > 0
    bool loop = false;
    float speed = 1;  // playback rate, >= 0
    std::vector<AnimationEventDef> events{};
};

enum class AnimatorConditionMode {
    If,        // a bool is true, or a trigger is set
    IfNot,     // a bool is false
    Greater,   // float or int above the threshold
    Less,      // float or int below the threshold
    Equals,    // int equal to the threshold
    NotEqual,  // int not equal to the threshold
};

struct AnimatorConditionDef {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

// A transition is taken in the frame when all its conditions hold and, with an exit time,
// its source's normalised time reaches it: a looping source with exitTime < 1 reaches it
// once per loop (the frame that crosses n + exitTime); otherwise once normalised time is at
// or past exitTime. Without an exit time a transition needs at least one condition. Triggers
// a taken transition tested are consumed.
struct AnimatorTransitionDef {
    std::string from{};  // source state; empty: any state
    std::string to;
    std::vector<AnimatorConditionDef> conditions{};
    std::optional<float> exitTime{};
    float duration = 0;  // seconds of blend; 0 switches at once
    // Any-state transitions only: may restart the state it leads to.
    bool canTransitionToSelf = false;
};

struct AnimatorLayerDef {
    std::string name;
    float weight = 1;            // 0..1; events fire only from layers with weight above 0
    std::string defaultState{};  // empty: the first state
    std::vector<AnimatorStateDef> states;
    // Tried in order, any-state transitions before those of the current state.
    std::vector<AnimatorTransitionDef> transitions{};
};

struct AnimatorControllerDef {
    std::string name;
    std::vector<AnimatorParameterDef> parameters{};
    std::vector<AnimatorLayerDef> layers;
};

class AnimatorController;

struct AnimatorControllerBuild {
    std::shared_ptr<const AnimatorController> controller;  // null on error
    std::string error;  // names the controller, the layer and the faulty entry
};

// The resolved form, read by Animator. Names are kept as hashes (see animator_hash.h).
class AnimatorController {
public:
    static AnimatorControllerBuild Build(const AnimatorControllerDef& def);

    struct Event {
        float normalizedTime;
        int operation;  // hash
        std::string operationName;
    };
    struct State {
        std::string name;
        int hash;
        float length;
        float speed;
        bool loop;
        std::vector<Event> events;     // by normalised time
        std::vector<int> transitions;  // indices into the layer's transitions, in order
    };
    struct Condition {
        int parameter;  // index into Parameters()
        AnimatorConditionMode mode;
        float threshold;
    };
    struct Transition {
        int from;  // state index; -1: any state
        int to;
        std::vector<Condition> conditions;
        bool hasExitTime;
        float exitTime;
        float duration;
        bool canTransitionToSelf;
    };
    struct Layer {
        std::string name;
        float weight;
        int defaultState;
        std::vector<State> states;
        std::vector<Transition> transitions;
        std::vector<int> anyStateTransitions;
    };
    struct Parameter {
        std::string name;
        int hash;
        AnimatorParameterType type;
        float defaultFloat;
        int defaultInt;
        bool defaultBool;
    };

    const std::string& Name() const { return _name; }
    const std::vector<Parameter>& Parameters() const { return _parameters; }
    const std::vector<Layer>& Layers() const { return _layers; }
    // -1 when absent.
    int FindParameter(int hash) const;
    int FindState(int layer, int hash) const;

private:
    AnimatorController() = default;

    std::string _name;
    std::vector<Parameter> _parameters;
    std::vector<Layer> _layers;
};

}  // namespace Engine
