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
// itself before it is destroyed (typically when disabled).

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

    template <class T>
    void Add(T* object, void (T::*method)(Args...)) {
        Append(Entry::Bind(object, method));
    }
    template <class T>
    void Remove(T* object, void (T::*method)(Args...)) {
        RemoveKey(Engine::ListenerKey::Of(object, method));
    }
    CallbackToken Add(std::function<void(Args...)> callback) {
        CallbackToken token = ++_nextToken;
        Append(Entry{Engine::ListenerKey::OfToken(token), std::move(callback)});
        return token;
    }
    void Remove(CallbackToken token) { RemoveKey(Engine::ListenerKey::OfToken(token)); }

    void Raise(Args... args) const {
        std::shared_ptr<const List> snapshot = _list.load();
        if (!snapshot) return;
        for (const Entry& entry : *snapshot) entry.call(args...);
    }
    int Count() const {
        std::shared_ptr<const List> snapshot = _list.load();
        return snapshot ? int(snapshot->size()) : 0;
    }

private:
    using Entry = Engine::Listener<Args...>;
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
    void RemoveKey(const Engine::ListenerKey& key) {
        Replace([&](List& list) {
            for (auto it = list.rbegin(); it != list.rend(); ++it) {
                if (it->key == key) {
                    list.erase(std::next(it).base());
                    return true;
                }
            }
            return false;
        });
    }

    std::atomic<std::shared_ptr<const List>> _list;
    std::atomic<CallbackToken> _nextToken{0};
};

}  // namespace Brightkit
