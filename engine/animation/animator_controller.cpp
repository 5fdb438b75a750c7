/*
 * Turns a definition written with names into a checked controller that works with hashes and
 * indices. Build stores the parameters first, then for each layer its states and after them its
 * transitions, because each step looks up what the earlier ones stored. The first failed check
 * throws from whatever depth it is at, and Build returns the message with a null controller, so a
 * half-built one never gets out. FindParameter and FindState are the lookups by hash that Animator
 * uses while playing.
 */
#include "engine/animation/animator_controller.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/animation/animator_hash.h"

namespace Engine {
namespace {

// Thrown inside Build only, so each check reads as one line; Build turns it into the error.
struct BuildError {
    std::string message;
};

// Marked noreturn so the compiler knows that the code after a failed check is not reached.
[[noreturn]] void Fail(std::string message) {
    throw BuildError{std::move(message)};
}

bool IsNumeric(AnimatorParameterType type) {
    return type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
}

// A Trigger takes only If, a Bool also IfNot, a Float only Greater and Less, an Int those two and
// both equality modes. Animator::ConditionsHold relies on this: for If, IfNot and the equality
// modes it reads the integer field, where a Float's value is not kept.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    switch (mode) {
        case AnimatorConditionMode::If:
            return !IsNumeric(type);
        case AnimatorConditionMode::IfNot:
            return type == AnimatorParameterType::Bool;
        case AnimatorConditionMode::Greater:
        case AnimatorConditionMode::Less:
            return IsNumeric(type);
        case AnimatorConditionMode::Equals:
        case AnimatorConditionMode::NotEqual:
            return type == AnimatorParameterType::Int;
    }
    return false;
}

AnimatorController::State ResolveState(const AnimatorStateDef& def, const std::string& where) {
    if (def.name.empty()) Fail(fmt::format("{}: a state has no name", where));
    const std::string at = fmt::format("{}, state '{}'", where, def.name);
    // The comparison is negated so that NaN, which fails every comparison, is refused too;
    // infinity needs the second test. The length must not be 0 because AdvanceState divides by it.
    if (!(def.length > 0) || !std::isfinite(def.length))
        Fail(fmt::format("{}: length must be a positive number of seconds", at));
    // Speed 0 is allowed and holds the state still. A negative one would run time backwards, while
    // FireEvents expects its end not to lie before its start.
    if (!(def.speed >= 0) || !std::isfinite(def.speed))
        Fail(fmt::format("{}: speed must be 0 or more", at));
    AnimatorController::State state{.name = def.name,
                                    .hash = AnimatorHash(def.name),
                                    .length = def.length,
                                    .speed = def.speed,
                                    .loop = def.loop,
                                    .events = {},
                                    .transitions = {}};
    for (const AnimationEventDef& event : def.events) {
        // Both ends are included, so an event may sit exactly at the end of the state.
        if (!(event.normalizedTime >= 0 && event.normalizedTime <= 1))
            Fail(fmt::format("{}: event '{}' must lie at a normalised time in 0..1", at,
                             event.operation));
        if (event.operation.empty()) Fail(fmt::format("{}: an event names no operation", at));
        state.events.push_back(
            {event.normalizedTime, AnimatorHash(event.operation), event.operation});
    }
    // FireEvents walks the list front to back and relies on this order to fire by time. The stable
    // sort keeps events at the same time in the order they were declared.
    std::stable_sort(state.events.begin(), state.events.end(), [](const auto& a, const auto& b) {
        return a.normalizedTime < b.normalizedTime;
    });
    return state;
}

}  // namespace

// Returns the position in declaration order, which is also the index of the value in Animator's
// _parameters.
int AnimatorController::FindParameter(int hash) const {
    for (size_t i = 0; i < _parameters.size(); ++i) {
        if (_parameters[i].hash == hash) return int(i);
    }
    return -1;
}

int AnimatorController::FindState(int layer, int hash) const {
    // Callers may pass a layer they have not checked, as Animator::PlayState does.
    if (layer < 0 || layer >= int(_layers.size())) return -1;
    const auto& states = _layers[size_t(layer)].states;
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].hash == hash) return int(i);
    }
    return -1;
}

AnimatorControllerBuild AnimatorController::Build(const AnimatorControllerDef& def) {
    std::shared_ptr<AnimatorController> made(new AnimatorController());
    made->_name = def.name;
    const std::string where = fmt::format("animator controller '{}'", def.name);
    try {
        for (const AnimatorParameterDef& p : def.parameters) {
            if (p.name.empty()) Fail(fmt::format("{}: a parameter has no name", where));
            // Compared by hash and not by name, because lookups while playing know only the hash
            // and could not tell two colliding names apart.
            if (made->FindParameter(AnimatorHash(p.name)) >= 0)
                Fail(fmt::format("{}: parameter '{}' is declared twice (or its hash collides)",
                                 where, p.name));
            made->_parameters.push_back({p.name, AnimatorHash(p.name), p.type, p.defaultFloat,
                                         p.defaultInt, p.defaultBool});
        }
        if (def.layers.empty()) Fail(fmt::format("{}: it has no layer", where));
        for (const AnimatorLayerDef& layerDef : def.layers) {
            const std::string at = fmt::format("{}, layer '{}'", where, layerDef.name);
            if (layerDef.states.empty()) Fail(fmt::format("{}: it has no state", at));
            Layer layer{.name = layerDef.name,
                        .weight = std::clamp(layerDef.weight, 0.0f, 1.0f),
                        .defaultState = 0,
                        .states = {},
                        .transitions = {},
                        .anyStateTransitions = {}};
            // Sees only the states of the layer being built, so a transition cannot lead into
            // another layer.
            auto find = [&](const std::string& name) {
                for (size_t i = 0; i < layer.states.size(); ++i) {
                    if (layer.states[i].name == name) return int(i);
                }
                return -1;
            };
            for (const AnimatorStateDef& stateDef : layerDef.states) {
                State state = ResolveState(stateDef, at);
                if (find(state.name) >= 0)
                    Fail(fmt::format("{}: state '{}' is declared twice", at, state.name));
                layer.states.push_back(std::move(state));
            }
            // An empty name leaves the index at 0, the first state declared.
            if (!layerDef.defaultState.empty()) {
                layer.defaultState = find(layerDef.defaultState);
                if (layer.defaultState < 0)
                    Fail(fmt::format("{}: default state '{}' does not exist", at,
                                     layerDef.defaultState));
            }
            // Runs after all states of the layer are stored, so a transition may name states in
            // any order.
            for (const AnimatorTransitionDef& t : layerDef.transitions) {
                const std::string label = fmt::format("{}: transition '{}' -> '{}'", at,
                                                      t.from.empty() ? "any state" : t.from, t.to);
                // In from, -1 stands for any state, but find also gives -1 for an unknown name.
                // The check below therefore looks at whether a name was given at all.
                Transition transition{.from = t.from.empty() ? -1 : find(t.from),
                                      .to = find(t.to),
                                      .conditions = {},
                                      .hasExitTime = t.exitTime.has_value(),
                                      .exitTime = t.exitTime.value_or(0),
                                      .duration = t.duration,
                                      .canTransitionToSelf = t.canTransitionToSelf};
                if (!t.from.empty() && transition.from < 0)
                    Fail(fmt::format("{}: its source state does not exist", label));
                if (transition.to < 0)
                    Fail(fmt::format("{}: its target state does not exist", label));
                if (!(t.duration >= 0) || !std::isfinite(t.duration))
                    Fail(fmt::format("{}: duration must be 0 or more seconds", label));
                // There is no upper limit of 1, because state time keeps counting across loops.
                if (transition.hasExitTime && !(transition.exitTime >= 0))
                    Fail(fmt::format("{}: exit time must be 0 or more", label));
                // With neither of the two, the transition would pass every test and be taken at
                // the first chance.
                if (!transition.hasExitTime && t.conditions.empty())
                    Fail(fmt::format("{}: without an exit time it needs a condition", label));
                for (const AnimatorConditionDef& c : t.conditions) {
                    int parameter = made->FindParameter(AnimatorHash(c.parameter));
                    if (parameter < 0)
                        Fail(fmt::format("{}: parameter '{}' does not exist", label, c.parameter));
                    if (!ModeFits(c.mode, made->_parameters[size_t(parameter)].type))
                        Fail(fmt::format("{}: the condition does not fit parameter '{}'", label,
                                         c.parameter));
                    transition.conditions.push_back({parameter, c.mode, c.threshold});
                }
                // Taken before the push below, so it is the place the transition is about to get:
                // the third one gets 2. The lists hold indices into layer.transitions and keep
                // declaration order, which decides who goes first.
                const int index = int(layer.transitions.size());
                if (transition.from < 0) {
                    layer.anyStateTransitions.push_back(index);
                } else {
                    layer.states[size_t(transition.from)].transitions.push_back(index);
                }
                layer.transitions.push_back(std::move(transition));
            }
            made->_layers.push_back(std::move(layer));
        }
    } catch (const BuildError& error) {
        // The partly filled controller is released when made goes out of scope.
        return {nullptr, error.message};
    }
    return {std::move(made), {}};
}

}  // namespace Engine
