#pragma once
// Drawing a random element out of a list.

#include <algorithm>
#include <vector>

#include "engine/core/assert.h"
#include "engine/core/random.h"

namespace Shadehold::Extensions {

class ListExtension {
public:
    // Picks a uniform random index in [0, count), takes that element, removes the first
    // element equal to it and returns it. The list must not be empty.
    template <class T>
    static T GetRandomAndRemove(std::vector<T>& list) {
        SHADEHOLD_ASSERT(!list.empty(), "GetRandomAndRemove needs a non-empty list");
        T item = list[size_t(Engine::Random::Range(0, int(list.size())))];
        list.erase(std::find(list.begin(), list.end(), item));
        return item;
    }
};

}  // namespace Shadehold::Extensions
