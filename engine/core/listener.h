#pragma once
// One listener of an event or callback channel: a call plus what identifies it for removal.
// A listener is an (object, member function) pair, identified by that pair, or a callable
// identified by the token it was given. A pair whose object is an Engine::Object also holds
// the object's liveness, so it is skipped once the object is gone.
//
// The member function may be const, belong to a base class of the object, and take its
// parameters in any form the event's arguments convert to (a `const T&` for a `T`).

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/object.h"

namespace Engine {

using ListenerToken = unsigned long long;

namespace Detail {

template <class M>
struct MemberFunctionClass;
template <class R, class C, class... P>
struct MemberFunctionClass<R (C::*)(P...)> {
    using type = C;
};
template <class R, class C, class... P>
struct MemberFunctionClass<R (C::*)(P...) const> {
    using type = C;
};
template <class R, class C, class... P>
struct MemberFunctionClass<R (C::*)(P...) noexcept> {
    using type = C;
};
template <class R, class C, class... P>
struct MemberFunctionClass<R (C::*)(P...) const noexcept> {
    using type = C;
};

// The object pointer as the member function's own class, keeping the object's constness, so
// that a pair added through a derived pointer is found again through a base pointer.
template <class T, class M>
using BoundClass =
    std::conditional_t<std::is_const_v<T>, const typename MemberFunctionClass<M>::type,
                       typename MemberFunctionClass<M>::type>;

template <class C, class M>
struct BoundMethod {
    C* object;
    M method;
    template <class... A>
    void operator()(A&&... args) const {
        (object->*method)(std::forward<A>(args)...);
    }
};

template <class... Args>
struct ListenerEntry {
    std::function<void(Args...)> call;
    std::shared_ptr<Liveness> liveness;  // set for listeners bound to an Engine::Object
    ListenerToken token = 0;             // set for callables
    bool removed = false;

    bool Alive() const { return !removed && (!liveness || liveness->alive); }

    template <class T, class M>
    static ListenerEntry Bind(T* object, M method) {
        using C = BoundClass<T, M>;
        ListenerEntry entry;
        entry.call = BoundMethod<C, M>{static_cast<C*>(object), method};
        if constexpr (std::is_base_of_v<Object, std::remove_const_t<T>>) {
            entry.liveness = object->Liveness();
        }
        return entry;
    }
    static ListenerEntry Callable(ListenerToken token, std::function<void(Args...)> call) {
        ListenerEntry entry;
        entry.call = std::move(call);
        entry.token = token;
        return entry;
    }

    template <class T, class M>
    bool Is(T* object, M method) const {
        using C = BoundClass<T, M>;
        const auto* bound = call.template target<BoundMethod<C, M>>();
        return bound && bound->object == static_cast<C*>(object) && bound->method == method;
    }
    bool Is(ListenerToken other) const { return token != 0 && token == other; }
};

// The index of the last entry that is not removed and matches, or -1.
template <class Entries, class Match>
std::ptrdiff_t FindLastListener(const Entries& entries, Match&& match) {
    for (std::size_t i = entries.size(); i-- > 0;) {
        if (!entries[i].removed && match(entries[i])) return std::ptrdiff_t(i);
    }
    return -1;
}

}  // namespace Detail

// Whether `M` is a member function that can listen on the object `T` to arguments `Args`.
template <class T, class M, class... Args>
concept ListenerMethod =
    std::is_member_function_pointer_v<M> &&
    std::is_base_of_v<typename Detail::MemberFunctionClass<M>::type, std::remove_const_t<T>> &&
    std::is_invocable_v < M,
        Detail::BoundClass<T, M>
*, Args... > ;

}  // namespace Engine
