#pragma once
// The callback list of the fixed event channels.
// - Raise calls every callback once, in the order added; the same callback added twice is
//   called twice. With no callback nothing happens.
// - Remove takes off the last added occurrence; removing an absent callback does nothing.
// - Add and Remove replace the whole list atomically (compare-and-swap loop), so they may
//   be called from any thread. A raise reads the list once at its start: changes made
//   during a raise take effect from the next raise.
// A callback is an (object, member function) pair, removable by that pair, or a callable
// that returns a token to remove it by. The objects are not owned: a listener removes
// itself before it is destroyed (typically when disabled); one bound to an Engine::Object
// that is gone is skipped all the same.

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/listener.h"

namespace Brightkit {

using CallbackToken = Engine::ListenerToken;

template <class... Args>
class CallbackList {
public:
    CallbackList() = default;
    CallbackList(const CallbackList&) = delete;
    CallbackList& operator=(const CallbackList&) = delete;

    template <class T, class M>
    requires Engine::ListenerMethod<T, M, Args...>
    void Add(T* object, M method) { Append(Entry::Bind(object, method)); }
    template <class T, class M>
    requires Engine::ListenerMethod<T, M, Args...>
    void Remove(T* object, M method) {
        RemoveWhere([&](const Entry& entry) { return entry.Is(object, method); });
    }
    CallbackToken Add(std::function<void(Args...)> callback) {
        CallbackToken token = ++_nextToken;
        Append(Entry::Callable(token, std::move(callback)));
        return token;
    }
    void Remove(CallbackToken token) {
        RemoveWhere([&](const Entry& entry) { return entry.Is(token); });
    }

    void Raise(Args... args) const {
        std::shared_ptr<const List> snapshot = _list.load();
        if (!snapshot) return;
        for (const Entry& entry : *snapshot) {
            if (entry.Alive()) entry.call(args...);
        }
    }
    int Count() const {
        std::shared_ptr<const List> snapshot = _list.load();
        return snapshot ? int(snapshot->size()) : 0;
    }

private:
    using Entry = Engine::Detail::ListenerEntry<Args...>;
    using List = std::vector<Entry>;

    // Applies `change` to a copy of the list and publishes the copy, retrying when another
    // thread published first. `change` returns false to leave the list as it is.
    template <class Change>
    void Replace(Change&& change) {
        std::shared_ptr<const List> current = _list.load();
        for (;;) {
            auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
            if (!change(*next)) return;
            if (_list.compare_exchange_weak(current,
                                            std::shared_ptr<const List>(std::move(next)))) {
                return;
            }
        }
    }
    void Append(Entry entry) {
        Replace([&](List& list) {
            list.push_back(entry);
            return true;
        });
    }
    template <class Match>
    void RemoveWhere(Match&& match) {
        Replace([&](List& list) {
            std::ptrdiff_t found = Engine::Detail::FindLastListener(list, match);
            if (found < 0) return false;
            list.erase(list.begin() + found);
            return true;
        });
    }

    std::atomic<std::shared_ptr<const List>> _list;
    std::atomic<CallbackToken> _nextToken{0};
};

}  // namespace Brightkit
