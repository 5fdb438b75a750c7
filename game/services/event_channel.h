#pragma once
// The framework's generic event channel: a shared asset between senders and listener
// objects that do not know each other.
// - RegisterListener appends; a listener registered twice is called twice.
// - UnregisterListener removes the first occurrence; an absent listener is ignored.
// - Raise walks the list from the last registered to the first, over the count taken when
//   the raise starts: a listener may unregister itself, or one already called, while it is
//   being called, and no other listener misses the raise.
// Listeners are not owned and must unregister before they are destroyed. Main thread only
// (the list is not protected).

#include <algorithm>
#include <vector>

namespace Brightkit {

template <class T>
class IEventListener {
public:
    virtual ~IEventListener() = default;
    virtual void OnEventRaised(T eventData) = 0;
    virtual void OnEventRaised() = 0;
};

template <class T>
class EventChannel {
public:
    EventChannel() = default;
    EventChannel(const EventChannel&) = delete;
    EventChannel& operator=(const EventChannel&) = delete;

    void RegisterListener(IEventListener<T>* listener) { _listeners.push_back(listener); }
    void UnregisterListener(IEventListener<T>* listener) {
        auto found = std::find(_listeners.begin(), _listeners.end(), listener);
        if (found != _listeners.end()) _listeners.erase(found);
    }

    void Raise(T eventData) {
        for (size_t i = _listeners.size(); i-- > 0;) {
            // The list may have shrunk below the walk while a listener was called.
            if (i < _listeners.size()) _listeners[i]->OnEventRaised(eventData);
        }
    }
    void Raise() {
        for (size_t i = _listeners.size(); i-- > 0;) {
            if (i < _listeners.size()) _listeners[i]->OnEventRaised();
        }
    }

    int ListenerCount() const { return int(_listeners.size()); }

private:
    std::vector<IEventListener<T>*> _listeners;
};

}  // namespace Brightkit
