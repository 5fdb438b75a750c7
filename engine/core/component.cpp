#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace Engine {

Component::~Component() {
    if (_liveIndex >= 0 && Runtime::HasCurrent()) Runtime::Current().UnregisterLive(*this);
}

Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }
const std::string& Component::Name() const { return _gameObject->Name(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (_created) RefreshLive();
}

void Component::RunCreate() {
    if (_created || _destroyed) return;
    _created = true;
    OnCreate();
}

void Component::RefreshLive() {
    bool desired = _enabled && _created && !_destroyed && _gameObject->ActiveInHierarchy();
    if (desired == _live) return;
    _live = desired;
    Runtime& runtime = Runtime::Current();
    if (desired) {
        runtime.RegisterLive(*this);
        if (!_started && !_startQueued) runtime.QueueStart(*this);
        OnEnable();
    } else {
        runtime.UnregisterLive(*this);
        OnDisable();
    }
}

}  // namespace Engine
