/*
 * Drives a controller's states forward and switches between them. Advance hands the scaled frame
 * time to AdvanceLayer, layer by layer; there AdvanceState moves the times and FireEvents calls
 * the handlers, and only then does TryTransitions read the parameters, so a value set by a handler
 * can start a transition in the same frame. The controller is shared and read-only, while _layers
 * and _parameters hold this animator's own values at the controller's indices. Handlers may call
 * back into the animator, so a false result travels up from FireEvents to Advance and ends the
 * frame before a stale reference is used.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animation_event_receiver.h"
#include "engine/animation/animation_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace Engine {
namespace {

// The name getters return a reference, so their empty answer has to be an object that outlives the
// call.
const std::string NoName;

std::string_view TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Trigger:
            return "trigger";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

// Has to run before the std::max and std::clamp calls below: std::max(0.0f, NaN) would quietly
// give 0, and infinity would pass through it.
float Sanitized(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

}  // namespace

// A speed that is not finite becomes 1, a negative one becomes 0.
Animator::Animator(AnimatorDef def)
    : _updateMode(def.updateMode), _speed(std::max(0.0f, Sanitized(def.speed, 1))) {
    SetController(std::move(def.controller));
}

Animator::~Animator() = default;

// Rebuilds both vectors in the controller's order, which is what lets one index serve the
// definition and the value. Pointers and references into the old vectors are dead afterwards; the
// raised _changeCount tells a running FireEvents so. A null controller leaves no layers and no
// parameters.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    _layers.clear();
    _parameters.clear();
    ++_changeCount;
    if (!_controller) return;
    for (const auto& layer : _controller->Layers()) {
        _layers.push_back({.state = layer.defaultState, .weight = layer.weight});
    }
    for (const auto& p : _controller->Parameters()) {
        // Only the field that matches the type is read later. A Bool or Trigger takes its default
        // from defaultBool, so a trigger can start out set.
        _parameters.push_back(
            {.number = p.defaultFloat,
             .integer = p.type == AnimatorParameterType::Int ? p.defaultInt : int(p.defaultBool)});
    }
}

// A value that is not finite keeps the present speed, and -2 becomes 0. At speed 0 the times stand
// still, but Advance still tests transitions and fires events that lie exactly at a fresh state's
// entry time.
void Animator::SetSpeed(float speed) {
    _speed = std::max(0.0f, Sanitized(speed, _speed));
}

// A parameter of the wrong type is treated like a missing one, so a Float can never be written
// through SetBool. Without a controller each lookup ends in the warning too.
int Animator::Find(int hash, AnimatorParameterType type, std::string_view name) const {
    const int index = _controller ? _controller->FindParameter(hash) : -1;
    const bool fits = index >= 0 && _controller->Parameters()[size_t(index)].type == type;
    if (!fits) {
        const std::string label = name.empty() ? fmt::format("#{}", hash) : std::string(name);
        Log::Warning("animator on '{}': no {} parameter '{}'", GetGameObject().Name(),
                     TypeName(type), label);
        return -1;
    }
    return index;
}

// The pointer leads into _parameters and holds only until SetController refills that vector, so
// callers use it at once and do not keep it.
Animator::ParameterValue* Animator::Slot(int hash, AnimatorParameterType type,
                                         std::string_view name) {
    const int i = Find(hash, type, name);
    return i >= 0 ? &_parameters[size_t(i)] : nullptr;
}

const Animator::ParameterValue* Animator::Slot(int hash, AnimatorParameterType type,
                                               std::string_view name) const {
    const int i = Find(hash, type, name);
    return i >= 0 ? &_parameters[size_t(i)] : nullptr;
}

using Type = AnimatorParameterType;

// The parameter accessors share one pattern: the public hash and name overloads both end in a
// private one that takes hash and name, where the name serves only the warning text and is empty
// when just the hash is known.
void Animator::SetTrigger(int hash) {
    SetTrigger(hash, {});
}
void Animator::SetTrigger(std::string_view name) {
    SetTrigger(StringToHash(name), name);
}
void Animator::SetTrigger(int hash, std::string_view name) {
    if (ParameterValue* v = Slot(hash, Type::Trigger, name)) v->integer = 1;
}
void Animator::ResetTrigger(int hash) {
    ResetTrigger(hash, {});
}
void Animator::ResetTrigger(std::string_view name) {
    ResetTrigger(StringToHash(name), name);
}
void Animator::ResetTrigger(int hash, std::string_view name) {
    if (ParameterValue* v = Slot(hash, Type::Trigger, name)) v->integer = 0;
}
bool Animator::IsTriggerSet(int hash) const {
    const ParameterValue* v = Slot(hash, Type::Trigger, {});
    return v && v->integer != 0;
}

void Animator::SetBool(int hash, bool value) {
    SetBool(hash, {}, value);
}
void Animator::SetBool(std::string_view name, bool value) {
    SetBool(StringToHash(name), name, value);
}
void Animator::SetBool(int hash, std::string_view name, bool value) {
    if (ParameterValue* v = Slot(hash, Type::Bool, name)) v->integer = int(value);
}
bool Animator::GetBool(int hash) const {
    return GetBool(hash, {});
}
bool Animator::GetBool(std::string_view name) const {
    return GetBool(StringToHash(name), name);
}
// A failed lookup reads as false here, and as 0 in the Float and Int getters, after the warning
// from Find.
bool Animator::GetBool(int hash, std::string_view name) const {
    const ParameterValue* v = Slot(hash, Type::Bool, name);
    return v && v->integer != 0;
}

void Animator::SetFloat(int hash, float value) {
    SetFloat(hash, {}, value);
}
void Animator::SetFloat(std::string_view name, float value) {
    SetFloat(StringToHash(name), name, value);
}
void Animator::SetFloat(int hash, std::string_view name, float value) {
    if (ParameterValue* v = Slot(hash, Type::Float, name)) v->number = value;
}
float Animator::GetFloat(int hash) const {
    return GetFloat(hash, {});
}
float Animator::GetFloat(std::string_view name) const {
    return GetFloat(StringToHash(name), name);
}
float Animator::GetFloat(int hash, std::string_view name) const {
    const ParameterValue* v = Slot(hash, Type::Float, name);
    return v ? v->number : 0.0f;
}

void Animator::SetInteger(int hash, int value) {
    SetInteger(hash, {}, value);
}
void Animator::SetInteger(std::string_view name, int value) {
    SetInteger(StringToHash(name), name, value);
}
void Animator::SetInteger(int hash, std::string_view name, int value) {
    if (ParameterValue* v = Slot(hash, Type::Int, name)) v->integer = value;
}
int Animator::GetInteger(int hash) const {
    return GetInteger(hash, {});
}
int Animator::GetInteger(std::string_view name) const {
    return GetInteger(StringToHash(name), name);
}
int Animator::GetInteger(int hash, std::string_view name) const {
    const ParameterValue* v = Slot(hash, Type::Int, name);
    return v ? v->integer : 0;
}

// Without a controller every index asserts, which is why the state queries below test _controller
// before they come here.
const AnimatorController::Layer& Animator::LayerDef(int layer) const {
    SHADEHOLD_ASSERT(_controller && layer >= 0 && layer < LayerCount(),
                     "animator layer index out of range");
    return _controller->Layers()[size_t(layer)];
}

const Animator::LayerState& Animator::Layer(int layer) const {
    SHADEHOLD_ASSERT(layer >= 0 && layer < LayerCount(), "animator layer index out of range");
    return _layers[size_t(layer)];
}

int Animator::GetLayerIndex(std::string_view name) const {
    for (int i = 0; i < LayerCount(); ++i) {
        if (LayerDef(i).name == name) return i;
    }
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    return Layer(layer).weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    // Called only for its range assert; the value it returns is const and cannot be written
    // through.
    Layer(layer);
    _layers[size_t(layer)].weight = std::clamp(Sanitized(weight, 0), 0.0f, 1.0f);
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    PlayState(stateHash, layer, normalizedTime, {});
}
void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    PlayState(StringToHash(state), layer, normalizedTime, state);
}

// Sets the state directly, without consuming triggers or testing conditions. The layer's weight
// stays as it was.
void Animator::PlayState(int stateHash, int layer, float normalizedTime, std::string_view name) {
    // FindState also answers -1 for a layer out of range, so a bad layer ends in the warning and
    // the index into _layers below is valid.
    const int state = _controller ? _controller->FindState(layer, stateHash) : -1;
    if (state < 0) {
        const std::string label = name.empty() ? fmt::format("#{}", stateHash) : std::string(name);
        Log::Warning("animator on '{}': layer {} has no state '{}'", GetGameObject().Name(), layer,
                     label);
        return;
    }
    LayerState& l = _layers[size_t(layer)];
    l.state = state;
    // May exceed 1: in a looping state 2.5 means halfway through the third loop.
    l.time = std::max(0.0f, Sanitized(normalizedTime, 0));
    // Makes an event placed exactly at the entry time fire on the next advance.
    l.fresh = true;
    l.next = -1;
    // If a handler made this call, FireEvents sees the new count and drops the old state's
    // remaining events.
    ++_changeCount;
}

const std::string& Animator::CurrentStateName(int layer) const {
    if (!_controller) return NoName;
    return LayerDef(layer).states[size_t(Layer(layer).state)].name;
}

bool Animator::IsInState(int stateHash, int layer) const {
    return _controller && LayerDef(layer).states[size_t(Layer(layer).state)].hash == stateHash;
}

float Animator::NormalizedTime(int layer) const {
    return _controller ? float(Layer(layer).time) : 0.0f;
}

bool Animator::IsInTransition(int layer) const {
    return _controller && Layer(layer).next >= 0;
}

const std::string& Animator::NextStateName(int layer) const {
    if (!IsInTransition(layer)) return NoName;
    return LayerDef(layer).states[size_t(Layer(layer).next)].name;
}

float Animator::NextNormalizedTime(int layer) const {
    return IsInTransition(layer) ? float(Layer(layer).nextTime) : 0.0f;
}

float Animator::TransitionProgress(int layer) const {
    if (!IsInTransition(layer)) return 0;
    const LayerState& l = Layer(layer);
    // The duration is above 0 whenever next is set, because StartTransition switches at once for 0
    // and never sets next in that case.
    return std::min(1.0f, l.transitionElapsed / l.transitionDuration);
}

// Layers run in index order and share the parameters, so a trigger consumed by layer 0 is already
// clear when layer 1 tests its transitions. A handler that stops the frame also stops the layers
// that follow.
void Animator::Advance(float deltaSeconds) {
    if (!_controller || !IsActiveAndEnabled()) return;
    const float scaled = deltaSeconds * _speed;
    for (int i = 0; i < LayerCount(); ++i) {
        if (!AdvanceLayer(i, scaled)) return;
    }
}

// While a transition runs, both of its states advance by the same time and no other transition is
// tested, except in the frame that completes it.
bool Animator::AdvanceLayer(int index, float deltaSeconds) {
    const AnimatorController::Layer& def = _controller->Layers()[size_t(index)];
    LayerState& l = _layers[size_t(index)];
    const bool fire = l.weight > 0;
    // Saved before AdvanceState overwrites them, since a looping state's exit time is tested
    // against the stretch between the old and the new time.
    const double previous = l.time;
    const bool wasFresh = l.fresh;
    // On false a handler may have cleared _layers or destroyed the animator, so l must not be
    // touched again.
    if (!AdvanceState(def.states[size_t(l.state)], l.time, l.fresh, deltaSeconds, fire))
        return false;
    if (l.next >= 0) {
        if (!AdvanceState(def.states[size_t(l.next)], l.nextTime, l.nextFresh, deltaSeconds, fire))
            return false;
        // Counted in seconds scaled by the animator's speed but not by either state's speed.
        l.transitionElapsed += deltaSeconds;
        if (l.transitionElapsed < l.transitionDuration) return true;
        // The target has been playing since the transition began and keeps its time: after exactly
        // 0.5 s of transition, a state 2 s long at speed 1 goes on from 0.25, not from 0.
        l.state = l.next;
        l.time = l.nextTime;
        l.fresh = l.nextFresh;
        l.next = -1;
        // The new state's exit time is measured from where it is now.
        TryTransitions(index, l.time, l.fresh);
        return true;
    }
    TryTransitions(index, previous, wasFresh);
    return true;
}

// The new time and the cleared fresh flag are stored before any handler runs, so a handler reads
// the time already reached. Both references point into _layers and are not used after the events.
bool Animator::AdvanceState(const AnimatorController::State& state, double& time, bool& fresh,
                            float deltaSeconds, bool fireEvents) {
    const double from = time;
    const bool includeFrom = fresh;
    // A step of 0.1 s in a 2 s state at speed 1.5 adds 0.1 * 1.5 / 2 = 0.075. The time is not
    // wrapped: 2.25 in a looping state is a quarter into its third loop.
    time = from + double(deltaSeconds) * state.speed / state.length;
    fresh = false;
    if (!fireEvents || state.events.empty()) return true;
    return FireEvents(state, from, time, includeFrom);
}

// Fires what lies in (from, to], or in [from, to] when the state was just entered. Leaving out the
// start keeps an event that ended one frame's stretch from firing again in the next.
bool Animator::FireEvents(const AnimatorController::State& state, double from, double to,
                          bool includeFrom) {
    if (state.loop && to - from > MaxLoopsPerFrame) {
        // A step from 0 to 20 is cut to 12..20. With the start left out, an event at 0 then fires
        // for 13 to 20, eight times and not nine.
        from = to - MaxLoopsPerFrame;
        includeFrom = false;
    }
    // Handlers may replace the controller or destroy this animator: keep both checkable.
    const std::shared_ptr<const AnimatorController> keep = _controller;
    const std::shared_ptr<Detail::Liveness> alive = Liveness();
    // Compared after each handler to notice a Play or SetController call, after which this state
    // is no longer the one to report on.
    const int changeCount = _changeCount;
    const int firstPass = int(std::floor(from));
    // A state that does not loop has only pass 0, so once its time is 1 or more the loop below no
    // longer runs.
    const int lastPass = state.loop ? int(std::floor(to)) : 0;
    for (int pass = std::max(0, firstPass); pass <= lastPass; ++pass) {
        for (const AnimatorController::Event& event : state.events) {
            // From 0.9 to 2.1, an event at 0.5 is tried at 0.5, 1.5 and 2.5, and only 1.5 lies
            // inside.
            const double at = pass + double(event.normalizedTime);
            const bool reached = includeFrom ? at >= from : at > from;
            if (!reached || at > to) continue;
            CallOperation(event);
            // The liveness flag has to come first: the other tests read this object, which the
            // handler may have destroyed.
            if (!alive->alive || _changeCount != changeCount || !IsActiveAndEnabled() ||
                IsDestroyRequested() || GetGameObject().IsDestroyRequested())
                return false;
        }
    }
    return true;
}

// Offers the event to every enabled component that handles the operation, not just the first.
// Handlers may add components, so the list is fetched again at each step instead of being held.
void Animator::CallOperation(const AnimatorController::Event& event) {
    GameObject& object = GetGameObject();
    // Components added by a handler wait for the next event.
    const size_t count = object.Components().size();
    bool received = false;
    for (size_t i = 0; i < count; ++i) {
        Component& component = *object.Components()[i];
        if (!component.Enabled() || component.IsDestroyed()) continue;
        // AnimationEventReceiver is looked for by a run-time cast because only some components
        // implement it.
        auto* receiver = dynamic_cast<AnimationEventReceiver*>(&component);
        if (!receiver || !receiver->HandlesAnimationEvent(event.operation)) continue;
        const std::shared_ptr<Detail::Liveness> alive = Liveness();
        receiver->ReceiveAnimationEvent(event.operation);
        received = true;
        // Leaves before object or any member is read again, as both may be gone with the animator.
        if (!alive->alive) return;
    }
    // Warns once per animator, since a looping state would otherwise repeat the message on every
    // pass.
    if (!received && !_warnedNoReceiver) {
        _warnedNoReceiver = true;
        Log::Warning("animator on '{}': no component handles animation event '{}'", object.Name(),
                     event.operationName);
    }
}

// All conditions must hold. An empty list holds, which is how a transition with only an exit time
// passes. Nothing is consumed here.
bool Animator::ConditionsHold(const AnimatorController::Transition& transition) const {
    for (const AnimatorController::Condition& c : transition.conditions) {
        const ParameterValue& value = _parameters[size_t(c.parameter)];
        const bool isFloat =
            _controller->Parameters()[size_t(c.parameter)].type == AnimatorParameterType::Float;
        // Lets Greater and Less compare Int parameters with the float threshold as well.
        const float number = isFloat ? value.number : float(value.integer);
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                holds = value.integer != 0;
                break;
            case AnimatorConditionMode::IfNot:
                holds = value.integer == 0;
                break;
            case AnimatorConditionMode::Greater:
                holds = number > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = number < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // The threshold is cut to a whole number, so 2.9 matches the value 2.
                holds = value.integer == int(c.threshold);
                break;
            case AnimatorConditionMode::NotEqual:
                holds = value.integer != int(c.threshold);
                break;
        }
        if (!holds) return false;
    }
    return true;
}

// Takes the first transition that passes, in the order of the lists, so declaration order is
// priority within each list.
void Animator::TryTransitions(int index, double previousTime, bool wasFresh) {
    const AnimatorController::Layer& def = _controller->Layers()[size_t(index)];
    LayerState& l = _layers[size_t(index)];
    const AnimatorController::State& current = def.states[size_t(l.state)];
    auto exitReached = [&](const AnimatorController::Transition& t) {
        if (!t.hasExitTime) return true;
        // A state that plays once, or an exit time of 1 or more, is tested against the total time:
        // 2.5 waits for two and a half loops and stays reached from then on.
        if (!current.loop || t.exitTime >= 1) return l.time >= t.exitTime;
        // Once per loop: some pass n has n + exitTime in (previous, now].
        const double mark = std::floor(l.time - t.exitTime) + t.exitTime;
        return mark <= l.time && (wasFresh ? mark >= previousTime : mark > previousTime);
    };
    auto take = [&](const AnimatorController::Transition& t) {
        if (!exitReached(t) || !ConditionsHold(t)) return false;
        StartTransition(l, t);
        return true;
    };
    for (int t : def.anyStateTransitions) {
        const AnimatorController::Transition& transition = def.transitions[size_t(t)];
        // Without this, a condition that stays true would restart the state again and again.
        if (transition.to == l.state && !transition.canTransitionToSelf) continue;
        if (take(transition)) return;
    }
    for (int t : current.transitions) {
        if (take(def.transitions[size_t(t)])) return;
    }
}

// Triggers are cleared only here, once the transition is really taken; one whose exit time is
// still ahead leaves its trigger set.
void Animator::StartTransition(LayerState& l, const AnimatorController::Transition& transition) {
    for (const AnimatorController::Condition& c : transition.conditions) {
        if (_controller->Parameters()[size_t(c.parameter)].type == AnimatorParameterType::Trigger)
            _parameters[size_t(c.parameter)].integer = 0;
    }
    // Nothing is left to blend, so next stays at -1. The time starts at 0 and the first step comes
    // with the next advance.
    if (transition.duration <= 0) {
        l.state = transition.to;
        l.time = 0;
        l.fresh = true;
        return;
    }
    l.next = transition.to;
    l.nextTime = 0;
    l.nextFresh = true;
    l.transitionElapsed = 0;
    l.transitionDuration = transition.duration;
}

void Animator::OnEnable() {
    Runtime::Current().GetService<AnimationSystem>().Add(*this);
}

void Animator::OnDisable() {
    // Uses FindService and a null test, so that disabling an animator also works when there is no
    // animation service to leave.
    if (auto* system = Runtime::Current().FindService<AnimationSystem>()) system->Remove(*this);
}

}  // namespace Engine
