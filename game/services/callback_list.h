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
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace Brightkit {

using CallbackToken = unsigned long long;

template <class... Args>
class CallbackList {
public:
    CallbackList() = default;
    CallbackList(const CallbackList&) = delete;
    CallbackList& operator=(const CallbackList&) = delete;

    template <class T>
    void Add(T* object, void (T::*method)(Args...)) {
        Append(Entry{KeyOf(object, method),
                     [object, method](Args... args) { (object->*method)(args...); }});
    }
    template <class T>
    void Remove(T* object, void (T::*method)(Args...)) {
        RemoveKey(KeyOf(object, method));
    }
    CallbackToken Add(std::function<void(Args...)> callback) {
        Key key{};
        key.token = ++_nextToken;
        Append(Entry{key, std::move(callback)});
        return key.token;
    }
    void Remove(CallbackToken token) {
        Key key{};
        key.token = token;
        RemoveKey(key);
    }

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
    struct Key {
        const void* object = nullptr;
        unsigned char method[2 * sizeof(void*)] = {};
        CallbackToken token = 0;
        bool operator==(const Key& other) const {
            return object == other.object && token == other.token &&
                   std::memcmp(method, other.method, sizeof(method)) == 0;
        }
    };
    struct Entry {
        Key key;
        std::function<void(Args...)> call;
    };
    using List = std::vector<Entry>;

    template <class T, class M>
    static Key KeyOf(T* object, M method) {
        static_assert(sizeof(M) <= sizeof(Key::method));
        Key key{};
        key.object = object;
        std::memcpy(key.method, &method, sizeof(M));
        return key;
    }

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
    void RemoveKey(const Key& key) {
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
