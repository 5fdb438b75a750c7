#pragma once
// Plain multicast event with delegate semantics:
// - listeners are called in the order they were added; one added twice is called twice;
// - removal takes off one occurrence (the last added), removing an absent one does nothing;
// - adding or removing during a raise takes effect from the next raise.
// A listener is an (object, member function) pair, removable by that pair, or a callable
// that returns a token to remove it by. Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/listener.h"

namespace Engine {

template <class... Args>
class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    template <class T>
    void Add(T* object, void (T::*method)(Args...)) {
        Append(Entry::Bind(object, method));
    }
    template <class T>
    void Remove(T* object, void (T::*method)(Args...)) {
        RemoveKey(ListenerKey::Of(object, method));
    }
    // Adds a callable; the token removes it again.
    ListenerToken Add(std::function<void(Args...)> callback) {
        ListenerToken token = ++_nextToken;
        Append(Entry{ListenerKey::OfToken(token), std::move(callback)});
        return token;
    }
    void Remove(ListenerToken token) { RemoveKey(ListenerKey::OfToken(token)); }
    void Clear() { _entries.reset(); }

    bool HasListeners() const { return _entries && !_entries->empty(); }
    int ListenerCount() const { return _entries ? int(_entries->size()) : 0; }

    // Calls every listener present when the raise starts.
    void Invoke(Args... args) const {
        std::shared_ptr<const std::vector<Entry>> snapshot = _entries;
        if (!snapshot) return;
        for (const Entry& entry : *snapshot) entry.call(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    using Entry = Listener<Args...>;

    // Copy on write: a raise in progress keeps its own snapshot of the list.
    void Append(Entry entry) {
        auto next = _entries ? std::make_shared<std::vector<Entry>>(*_entries)
                             : std::make_shared<std::vector<Entry>>();
        next->push_back(std::move(entry));
        _entries = std::move(next);
    }
    void RemoveKey(const ListenerKey& key) {
        if (!_entries) return;
        for (size_t i = _entries->size(); i-- > 0;) {
            if ((*_entries)[i].key == key) {
                auto next = std::make_shared<std::vector<Entry>>(*_entries);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                _entries = std::move(next);
                return;
            }
        }
    }

    std::shared_ptr<const std::vector<Entry>> _entries;
    ListenerToken _nextToken = 0;
};

}  // namespace Engine
