#pragma once
// Plain multicast event with delegate semantics:
// - listeners are called in the order they were added; one added twice is called twice;
// - removal takes off one occurrence (the last added); removing an absent one does nothing;
// - a listener removed during a raise is not called later in that raise; one added during a
//   raise waits for the next raise;
// - a listener bound to an Engine::Object is skipped, and dropped, once the object is gone;
// - a listener may destroy the event itself; the raise then stops.
// A listener is an (object, member function) pair, removable by that pair, or a callable
// that returns a token to remove it by. Main thread only.

#include <functional>
#include <vector>

#include "engine/core/listener.h"

namespace Engine {

template <class... Args>
class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() {
        for (RaiseFrame* frame = _raising; frame; frame = frame->outer) frame->eventGone = true;
    }

    template <class T, class M>
    requires ListenerMethod<T, M, Args...>
    void Add(T* object, M method) { Append(Entry::Bind(object, method)); }
    template <class T, class M>
    requires ListenerMethod<T, M, Args...>
    void Remove(T* object, M method) {
        RemoveWhere([&](const Entry& entry) { return entry.Is(object, method); });
    }
    // Add when `listen`, else Remove: one call for a Listen(bool) that both subscribes and
    // unsubscribes a component.
    template <class T, class M>
    requires ListenerMethod<T, M, Args...>
    void SetListening(bool listen, T* object, M method) {
        if (listen) {
            Add(object, method);
        } else {
            Remove(object, method);
        }
    }
    // Adds a callable; the token removes it again.
    ListenerToken Add(std::function<void(Args...)> callback) {
        ListenerToken token = ++_nextToken;
        Append(Entry::Callable(token, std::move(callback)));
        return token;
    }
    void Remove(ListenerToken token) {
        RemoveWhere([&](const Entry& entry) { return entry.Is(token); });
    }
    void Clear() {
        _added.clear();
        for (Entry& entry : _entries) entry.removed = true;
        _holes = !_entries.empty();
        Compact();
    }

    // Listeners that a raise would call now.
    int ListenerCount() const {
        int count = 0;
        for (const Entry& entry : _entries) count += entry.Alive() ? 1 : 0;
        for (const Entry& entry : _added) count += entry.Alive() ? 1 : 0;
        return count;
    }
    bool HasListeners() const { return ListenerCount() > 0; }

    void Invoke(Args... args) {
        RaiseFrame frame{_raising};
        _raising = &frame;
        // Entries do not move during a raise: additions wait in _added, removals only mark.
        const size_t count = _entries.size();
        for (size_t i = 0; i < count; ++i) {
            Entry& entry = _entries[i];
            if (!entry.Alive()) {
                if (!entry.removed) {
                    entry.removed = true;  // its object is gone
                    _holes = true;
                }
                continue;
            }
            entry.call(args...);
            if (frame.eventGone) return;
        }
        _raising = frame.outer;
        Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    using Entry = Detail::ListenerEntry<Args...>;
    struct RaiseFrame {
        RaiseFrame* outer;
        bool eventGone = false;
    };

    void Append(Entry entry) {
        if (_raising) {
            _added.push_back(std::move(entry));
        } else {
            _entries.push_back(std::move(entry));
        }
    }
    template <class Match>
    void RemoveWhere(Match&& match) {
        // The added-during-a-raise entries are the most recent ones.
        std::ptrdiff_t found = Detail::FindLastListener(_added, match);
        if (found >= 0) {
            _added.erase(_added.begin() + found);
            return;
        }
        found = Detail::FindLastListener(_entries, match);
        if (found < 0) return;
        _entries[size_t(found)].removed = true;
        _holes = true;
        Compact();
    }
    // Outside every raise: drops removed entries and takes in the ones added meanwhile.
    void Compact() {
        if (_raising) return;
        if (_holes) {
            std::erase_if(_entries, [](const Entry& entry) { return entry.removed; });
            _holes = false;
        }
        if (!_added.empty()) {
            for (Entry& entry : _added) _entries.push_back(std::move(entry));
            _added.clear();
        }
    }

    std::vector<Entry> _entries;
    std::vector<Entry> _added;  // added during a raise, called from the next one
    RaiseFrame* _raising = nullptr;
    bool _holes = false;
    ListenerToken _nextToken = 0;
};

}  // namespace Engine
