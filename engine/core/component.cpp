/*
 * Forwards a component's transform and name lookups to its game object, and its enabling to the
 * current runtime's lifecycle.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/lifecycle.h"
#include "engine/core/runtime.h"

namespace Engine {

Component::~Component() {
    // A negative index means it is not in the dispatch list; the runtime may already be gone.
    if (_liveIndex >= 0 && Runtime::HasCurrent()) Runtime::Current().GetLifecycle().Forget(*this);
}

Transform& Component::GetTransform() const {
    return _gameObject->GetTransform();
}
const std::string& Component::Name() const {
    return _gameObject->Name();
}

void Component::SetEnabled(bool enabled) {
    Runtime::Current().GetLifecycle().SetEnabled(*this, enabled);
}

}  // namespace Engine
