#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/event.h"

using Engine::Event;

namespace {

struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void OnValue(int value) { log->push_back(name + std::to_string(value)); }
};

TEST(Event, CallsInOrderAddedAndTwiceWhenAddedTwice) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    Event<int> event;
    event.Invoke(0);  // no listener: nothing happens
    event.Add(&a, &Listener::OnValue);
    event.Add(&b, &Listener::OnValue);
    event.Add(&a, &Listener::OnValue);
    event.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a1"}));
}

TEST(Event, RemoveTakesOneOccurrenceAndIgnoresAbsentListeners) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    Event<int> event;
    event.Add(&a, &Listener::OnValue);
    event.Add(&b, &Listener::OnValue);
    event.Add(&a, &Listener::OnValue);
    event.Remove(&a, &Listener::OnValue);
    Listener stranger{&log, "x"};
    event.Remove(&stranger, &Listener::OnValue);
    event.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "b2"}));
    EXPECT_EQ(event.ListenerCount(), 2);
}

TEST(Event, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
    std::vector<std::string> log;
    Event<int> event;
    Engine::ListenerToken second = 0;
    event.Add([&](int v) {
        log.push_back("first" + std::to_string(v));
        event.Remove(second);
        event.Add([&](int w) { log.push_back("added" + std::to_string(w)); });
    });
    second = event.Add([&](int v) { log.push_back("second" + std::to_string(v)); });
    event.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first1", "second1"}));
    log.clear();
    event.Remove(event.Add([](int) {}));
    event.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first2", "added2"}));
}

}  // namespace
