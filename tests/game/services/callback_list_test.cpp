/*
 * Checks the order, removal and re-entrancy rules of a callback list. Callbacks are added either
 * as an object with a member function or as a callable that yields a token, and are removed by the
 * same pair or by that token. Most tests let the callbacks write into a shared record and compare
 * it with the expected sequence; the last one adds and removes from several threads and checks
 * only the count.
 */
#include "game/services/callback_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Brightkit;

namespace {

struct Listener {
    std::string name;
    std::vector<std::string>* calls;
    void OnValue(int value) { calls->push_back(name + std::to_string(value)); }
};

class CallbackListTest : public testing::Test {
protected:
    std::vector<std::string> _calls;
    // Both listeners hold the address of _calls, which is declared before them and so outlives
    // them.
    Listener _a{"A", &_calls}, _b{"B", &_calls};
    CallbackList<int> _list;
};

TEST_F(CallbackListTest, RaisingWithNoCallbackDoesNothing) {
    _list.Raise(1);
    EXPECT_EQ(_list.Count(), 0);
    // Removing a pair that was not added must leave the list as it is.
    _list.Remove(&_a, &Listener::OnValue);
    EXPECT_TRUE(_calls.empty());
}

TEST_F(CallbackListTest, CallbacksRunInTheOrderAdded) {
    _list.Add(&_a, &Listener::OnValue);
    _list.Add(&_b, &Listener::OnValue);
    _list.Raise(3);
    EXPECT_EQ(_calls, (std::vector<std::string>{"A3", "B3"}));
}

TEST_F(CallbackListTest, AddedTwiceAndRemovedOnceIsCalledOnce) {
    _list.Add(&_a, &Listener::OnValue);
    _list.Add(&_a, &Listener::OnValue);
    _list.Raise(1);
    // One removal takes away one of the two equal entries, so the second raise yields a single A2
    // after the two A1 calls.
    _list.Remove(&_a, &Listener::OnValue);
    _list.Raise(2);
    EXPECT_EQ(_calls, (std::vector<std::string>{"A1", "A1", "A2"}));
}

TEST_F(CallbackListTest, RemoveTakesTheLastAddedOccurrence) {
    _list.Add(&_a, &Listener::OnValue);
    _list.Add(&_b, &Listener::OnValue);
    _list.Add(&_a, &Listener::OnValue);
    // The entries are A, B, A. Dropping the last leaves A, B; dropping the first would leave B, A
    // and give B0 before A0.
    _list.Remove(&_a, &Listener::OnValue);
    _list.Raise(0);
    EXPECT_EQ(_calls, (std::vector<std::string>{"A0", "B0"}));
}

TEST_F(CallbackListTest, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
    // The callback captures the token by reference because its value is known only once Add has
    // returned. It must be set before the first raise.
    CallbackToken self = 0;
    self = _list.Add([&](int value) {
        _calls.push_back("self" + std::to_string(value));
        _list.Remove(self);
        // B is removed before its turn in the running raise but is still called in it, so the
        // result is self1, B1. A, added here, is first called by the next raise.
        _list.Remove(&_b, &Listener::OnValue);
        _list.Add(&_a, &Listener::OnValue);
    });
    _list.Add(&_b, &Listener::OnValue);
    _list.Raise(1);
    EXPECT_EQ(_calls, (std::vector<std::string>{"self1", "B1"}));
    _calls.clear();
    _list.Raise(2);
    EXPECT_EQ(_calls, (std::vector<std::string>{"A2"}));
}

// An engine object: its listener entries know when it is gone.
struct ObjectListener : Engine::Object {
    std::vector<std::string>* calls;
    explicit ObjectListener(std::vector<std::string>* c) : calls(c) {}
    void OnValue(int value) const { calls->push_back("object" + std::to_string(value)); }
};

TEST_F(CallbackListTest, ACallbackWhoseObjectIsGoneIsSkipped) {
    auto object = std::make_unique<ObjectListener>(&_calls);
    _list.Add(object.get(), &ObjectListener::OnValue);
    _list.Add(&_a, &Listener::OnValue);
    _list.Raise(1);
    // The entry stays in the list without a removal; only the destruction of the object tells the
    // list to pass over it.
    object.reset();
    _list.Raise(2);  // ASan reports a use after free if the entry were still called
    EXPECT_EQ(_calls, (std::vector<std::string>{"object1", "A1", "A2"}));
}

TEST_F(CallbackListTest, AddAndRemoveFromManyThreadsLoseNothing) {
    constexpr int threads = 4, perThread = 250;
    std::vector<std::thread> workers;
    // Each thread writes to its own inner vector, and the outer one has its full size before the
    // threads start, so the tokens need no lock.
    std::vector<std::vector<CallbackToken>> tokens(threads);
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i) tokens[t].push_back(_list.Add([](int) {}));
            // Takes out the entries with an even index, 125 of each thread's 250, while other
            // threads may still be adding. Four threads leave 4 * 125 = 500 entries.
            for (int i = 0; i < perThread; i += 2) _list.Remove(tokens[t][i]);
        });
    }
    for (auto& worker : workers) worker.join();
    EXPECT_EQ(_list.Count(), threads * perThread / 2);
}

}  // namespace
