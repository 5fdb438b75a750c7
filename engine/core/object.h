#pragma once
// Base of everything the scene owns (game objects and components), and the weak handle
// `Ref<T>` that reads as empty once its object is gone. Identity objects: neither copyable
// nor movable.

#include <memory>

#include "engine/core/assert.h"

namespace Engine {

namespace Detail {
struct Liveness {
    bool alive = true;
};
}  // namespace Detail

class Object {
public:
    virtual ~Object() { _liveness->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<Detail::Liveness>& Liveness() const { return _liveness; }

protected:
    Object() : _liveness(std::make_shared<Detail::Liveness>()) {}

private:
    std::shared_ptr<Detail::Liveness> _liveness;
};

// Weak reference to a scene object or component. Empty when default-made or once the
// object has been destroyed (after the end-of-frame flush of a Destroy).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _object(object), _liveness(object ? object->Liveness() : nullptr) {}
    Ref(T& object) : Ref(&object) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return _liveness && _liveness->alive ? _object : nullptr; }
    // Dereferencing an empty handle is a programmer error: check the handle first.
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* Checked() const {
        T* object = Get();
#ifndef NDEBUG
        SHADEHOLD_ASSERT(object, "dereferenced an empty or destroyed object handle");
#endif
        return object;
    }

    T* _object = nullptr;
    std::shared_ptr<Detail::Liveness> _liveness;
};

}  // namespace Engine
