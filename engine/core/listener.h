#pragma once
// One listener of an event: a call plus the key it is removed by. A listener is an (object,
// member function) pair, keyed by that pair, or a callable keyed by a token.

#include <cstring>
#include <functional>

namespace Engine {

using ListenerToken = unsigned long long;

struct ListenerKey {
    const void* object = nullptr;
    unsigned char method[2 * sizeof(void*)] = {};
    ListenerToken token = 0;

    template <class T, class M>
    static ListenerKey Of(T* object, M method) {
        static_assert(sizeof(M) <= sizeof(ListenerKey::method));
        ListenerKey key{};
        key.object = object;
        std::memcpy(key.method, &method, sizeof(M));
        return key;
    }
    static ListenerKey OfToken(ListenerToken token) {
        ListenerKey key{};
        key.token = token;
        return key;
    }
    bool operator==(const ListenerKey& other) const {
        return object == other.object && token == other.token &&
               std::memcmp(method, other.method, sizeof(method)) == 0;
    }
};

template <class... Args>
struct Listener {
    ListenerKey key;
    std::function<void(Args...)> call;

    template <class T>
    static Listener Bind(T* object, void (T::*method)(Args...)) {
        return {ListenerKey::Of(object, method),
                [object, method](Args... args) { (object->*method)(args...); }};
    }
};

}  // namespace Engine
