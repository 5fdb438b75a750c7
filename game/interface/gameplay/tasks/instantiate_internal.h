#pragma once
// Making one widget from an authored template, for the task list and the task pointers.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/template.h"

namespace Shadehold::UserInterface::Gameplay::Tasks {

// A copy of `source` under `owner`, and its root's T. A template without a T is an authoring
// fault, not a crash: it is reported (as `what`), its copy removed, and null returned.
template <class T>
T* InstantiateUnder(const Engine::Template& source, Engine::Component& owner, const char* what) {
    Engine::GameObject& object = source.Instantiate(&owner.GetTransform());
    T* widget = object.template GetComponent<T>();
    if (!widget) {
        Engine::Log::Error("'{}': template '{}' has no {}", owner.Name(), source.Name(), what);
        Engine::Destroy(object);
    }
    return widget;
}

}  // namespace Shadehold::UserInterface::Gameplay::Tasks
