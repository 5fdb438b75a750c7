#pragma once
// Render-internal: the enabled components of one type, in the order they were enabled, kept
// as a plain service so the desktop renderer can walk them each frame.

#include <algorithm>
#include <span>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/service.h"

namespace Engine::Detail {

template <class T>
class EnabledList final : public Service {
public:
    explicit EnabledList(Runtime&) {}

    static void Add(T& item) {
        Runtime::Current().GetService<EnabledList>()._items.push_back(&item);
    }
    static void Remove(T& item) {
        if (auto* list = Runtime::Current().FindService<EnabledList>())
            std::erase(list->_items, &item);
    }
    static std::span<T* const> Items() {
        auto* list = Runtime::Current().FindService<EnabledList>();
        return list ? std::span<T* const>(list->_items) : std::span<T* const>();
    }

private:
    std::vector<T*> _items;
};

}  // namespace Engine::Detail
