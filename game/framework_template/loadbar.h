#pragma once
// A loading widget that calls back when it stops. The base only keeps the callback.

#include <functional>

#include "engine/core/component.h"

namespace Brightkit {

class Loadbar : public Engine::Component {
public:
    using OnStop = std::function<void()>;

    virtual void StartLoader(OnStop onStop) { _onStop = std::move(onStop); }
    virtual void Stop() {}

protected:
    // Calls the stored callback, if any (a copy, so the callback may restart the loader).
    void CallOnStop() const;

    OnStop _onStop;
};

}  // namespace Brightkit
