#pragma once
// Drawing a random element out of a list, and the random order the level flow uses.

#include <algorithm>
#include <utility>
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

    // A copy of `list` in random order: every element gets one uniform random key in [0, 1],
    // drawn in list order, and the elements are sorted by key (equal keys keep their order).
    template <class T>
    static std::vector<T> OrderedByRandomKeys(const std::vector<T>& list) {
        std::vector<std::pair<float, size_t>> keys;
        keys.reserve(list.size());
        for (size_t i = 0; i < list.size(); ++i) keys.emplace_back(Engine::Random::Value(), i);
        std::stable_sort(keys.begin(), keys.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<T> ordered;
        ordered.reserve(list.size());
        for (const auto& key : keys) ordered.push_back(list[key.second]);
        return ordered;
    }
};

}  // namespace Shadehold::Extensions
