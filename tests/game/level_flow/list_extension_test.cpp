/*
 * Checks the random draw that returns an element and removes it from the list: nothing is lost or
 * repeated, the draw is even and repeatable, and an empty list triggers an assert. A runtime is
 * created in each test before drawing, as it provides the seeded random source.
 */
#include "game/level_flow/list_extension.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/runtime.h"

namespace Shadehold::Extensions {
namespace {

TEST(ListExtension, TakesEveryElementOnceAndRemovesIt) {
    Engine::Runtime runtime;
    std::vector<std::string> names{"Ann", "Bob", "Cid", "Dee", "Eve"};
    std::vector<std::string> taken;
    while (!names.empty()) {
        const size_t before = names.size();
        taken.push_back(ListExtension::GetRandomAndRemove(names));
        EXPECT_EQ(names.size(), before - 1);
        // The names are all different, so a count of 0 proves that the returned element is the one
        // removed.
        EXPECT_EQ(std::count(names.begin(), names.end(), taken.back()), 0);
    }
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(taken, (std::vector<std::string>{"Ann", "Bob", "Cid", "Dee", "Eve"}));
}

// With three equal values, removing by value could empty the list; exactly one may go.
TEST(ListExtension, RemovesOnlyTheFirstEqualElement) {
    Engine::Runtime runtime;
    std::vector<int> list{7, 7, 7};
    EXPECT_EQ(ListExtension::GetRandomAndRemove(list), 7);
    EXPECT_EQ(list, (std::vector<int>{7, 7}));
}

TEST(ListExtension, DrawsUniformlyFromTheSeededSource) {
    std::vector<int> counts(4, 0);
    Engine::Runtime runtime;
    for (int i = 0; i < 4000; ++i) {
        std::vector<int> list{0, 1, 2, 3};
        ++counts[size_t(ListExtension::GetRandomAndRemove(list))];
    }
    // 4000 draws over four values give 1000 each on average. The standard deviation is about 27,
    // so a margin of 120 leaves room for chance but not for a clear bias.
    for (int count : counts) EXPECT_NEAR(count, 1000, 120);

    // The same seed draws the same sequence.
    const auto draw = [] {
        // A new runtime for each call starts the random source afresh, which is why both orders
        // must match.
        Engine::Runtime run;
        std::vector<int> list{0, 1, 2, 3, 4, 5};
        std::vector<int> order;
        while (!list.empty()) order.push_back(ListExtension::GetRandomAndRemove(list));
        return order;
    };
    EXPECT_EQ(draw(), draw());
}

TEST(ListExtension, AnEmptyListIsAProgrammerError) {
    Engine::Runtime runtime;
    // The handler throws so that the assert can be caught here. The earlier handler is put back at
    // the end, because it would otherwise stay replaced for later tests.
    auto previous =
        Engine::SetAssertHandler([](auto, auto, auto, int) { throw std::logic_error("assert"); });
    std::vector<int> empty;
    EXPECT_THROW(ListExtension::GetRandomAndRemove(empty), std::logic_error);
    Engine::SetAssertHandler(previous);
}

}  // namespace
}  // namespace Shadehold::Extensions
