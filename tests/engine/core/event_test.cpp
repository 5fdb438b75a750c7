/*
 * Exercises an event's listener list: the order of calls, duplicates, removal, and changes made
 * while a raise is under way. Listeners append their name and the raised value to a log, so
 * comparing the log checks who was called, in what order and in which raise. Removal takes effect
 * at once, even for raises already running, while an addition waits for the next raise. The last
 * tests use components as listeners, which the event drops by itself once their object is gone.
 */
#include "engine/core/event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

using Engine::Event;

namespace {

// Holds a plain pointer to the test's log, which has to outlive it. Nothing here tells the event
// when a listener dies, so it must be removed first.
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
    // The later of the two entries for `a` was taken. Had the first gone, the order would be b2,
    // a2.
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "b2"}));
    EXPECT_EQ(event.ListenerCount(), 2);
    event.Remove(&a, &Listener::OnValue);
    event.Remove(&a, &Listener::OnValue);  // already gone
    EXPECT_EQ(event.ListenerCount(), 1);
}

TEST(Event, SetListeningAddsOnTrueAndRemovesOnFalse) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    Event<int> event;
    event.SetListening(true, &a, &Listener::OnValue);
    event.SetListening(true, &b, &Listener::OnValue);
    event.Invoke(1);
    event.SetListening(false, &a, &Listener::OnValue);
    event.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "b2"}));
}

TEST(Event, RemovedDuringARaiseIsNotCalledAddedWaitsForTheNext) {
    std::vector<std::string> log;
    Event<int> event;
    // Declared ahead of the first listener, which captures it by reference; the token is filled in
    // only when the second one is added.
    Engine::ListenerToken second = 0;
    event.Add([&](int v) {
        log.push_back("first" + std::to_string(v));
        event.Remove(second);
        event.Add([&](int w) { log.push_back("added" + std::to_string(w)); });
    });
    second = event.Add([&](int v) { log.push_back("second" + std::to_string(v)); });
    event.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first1"}));
    log.clear();
    event.Invoke(2);
    // The second raise runs the first lambda again: its removal finds nothing, and the listener it
    // adds has to wait once more, so "added2" appears once.
    EXPECT_EQ(log, (std::vector<std::string>{"first2", "added2"}));
}

TEST(Event, AListenerAddedAndRemovedInTheSameRaiseIsNeverCalled) {
    std::vector<std::string> log;
    Listener late{&log, "late"};
    Event<int> event;
    // The entry is withdrawn before it could take part in any raise, so the removal has to find
    // additions that are still waiting.
    event.Add([&](int) {
        event.Add(&late, &Listener::OnValue);
        event.Remove(&late, &Listener::OnValue);
    });
    event.Invoke(1);
    event.Clear();
    event.Invoke(2);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(event.HasListeners());
}

TEST(Event, AnEarlierListenerMayFreeALaterOneAfterRemovingIt) {
    std::vector<std::string> log;
    auto doomed = std::make_unique<Listener>(Listener{&log, "doomed"});
    Event<int> event;
    event.Add([&](int) {
        // Removal comes before the reset, because the event holds only the raw pointer. The raise
        // already under way must then pass over the entry.
        event.Remove(doomed.get(), &Listener::OnValue);
        doomed.reset();
    });
    event.Add(doomed.get(), &Listener::OnValue);
    event.Invoke(1);  // ASan reports a use after free if the removed entry were still called
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(event.ListenerCount(), 1);
}

TEST(Event, NestedRaisesSeeRemovalsAtOnce) {
    std::vector<std::string> log;
    Listener a{&log, "a"};
    Event<int> event;
    event.Add([&](int v) {
        if (v == 1) event.Invoke(2);
    });
    event.Add([&](int v) {
        log.push_back("second" + std::to_string(v));
        event.Remove(&a, &Listener::OnValue);
    });
    event.Add(&a, &Listener::OnValue);
    event.Invoke(1);
    // The inner raise runs first: it logs second2 and removes `a`. The outer one then goes on to
    // log second1 and must skip `a` too, although `a` was still listed when it began.
    EXPECT_EQ(log, (std::vector<std::string>{"second2", "second1"}));
}

TEST(Event, AListenerMayDestroyTheEventItRaises) {
    std::vector<std::string> log;
    Listener after{&log, "after"};
    auto event = std::make_unique<Event<int>>();
    // The event is gone when this lambda returns, so the raise has to end there without touching
    // the event or calling the next listener.
    event->Add([&](int) { event.reset(); });
    event->Add(&after, &Listener::OnValue);
    event->Invoke(1);
    EXPECT_EQ(event, nullptr);
    EXPECT_TRUE(log.empty());
}

struct Base {
    explicit Base(std::vector<std::string>* l) : log(l) {}
    virtual ~Base() = default;
    std::vector<std::string>* log;
    void OnBase(int value) { log->push_back("base" + std::to_string(value)); }
    void OnConst(int value) const { log->push_back("const" + std::to_string(value)); }
};
struct Derived : Base {
    explicit Derived(std::vector<std::string>* l) : Base(l) {}
};
struct Payload {
    int value;
};
struct PayloadListener {
    std::vector<int>* seen;
    void OnPayload(const Payload& payload) { seen->push_back(payload.value); }
};

TEST(Event, TakesBaseConstAndByReferenceHandlers) {
    std::vector<std::string> log;
    Derived derived(&log);
    const Derived& constant = derived;
    Event<int> event;
    event.Add(&derived, &Base::OnBase);
    // A const object can listen only through a const member function.
    event.Add(&constant, &Base::OnConst);
    event.Invoke(1);
    // The pair is the same through a base pointer.
    event.Remove(static_cast<Base*>(&derived), &Base::OnBase);
    event.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"base1", "const1", "const2"}));

    std::vector<int> seen;
    PayloadListener payloads{&seen};
    // The event carries the payload by value, while the handler takes it by const reference.
    Event<Payload> payloadEvent;
    payloadEvent.Add(&payloads, &PayloadListener::OnPayload);
    payloadEvent.Invoke(Payload{7});
    EXPECT_EQ(seen, (std::vector<int>{7}));
}

TEST(Event, DistinctMemberFunctionsOfOneObjectAreDistinctListeners) {
    std::vector<std::string> log;
    Base object(&log);
    Event<int> event;
    event.Add(&object, &Base::OnBase);
    event.Add(&object, &Base::OnConst);
    // Both entries share the object, so the function has to be part of what Remove compares.
    event.Remove(&object, &Base::OnBase);
    event.Invoke(3);
    EXPECT_EQ(log, (std::vector<std::string>{"const3"}));
}

// A listener that lives on a game object, so the event can tell when it is gone. `log` must be set
// before the first raise; `victim`, if set, is destroyed on the spot, in the middle of that raise.
class Hearer : public Engine::Component {
public:
    std::vector<std::string>* log = nullptr;
    Engine::GameObject* victim = nullptr;
    void OnValue(int value) {
        log->push_back(Name() + std::to_string(value));
        if (victim) Engine::DestroyImmediate(*victim);
    }
};

TEST(Event, ListenersWhoseObjectIsGoneAreSkippedAndDropped) {
    Engine::Runtime runtime;
    std::vector<std::string> log;
    Event<int> event;
    Engine::GameObject& object = Engine::GameObject::Create("gone");
    Hearer& hearer = object.AddComponent<Hearer>();
    hearer.log = &log;
    event.Add(&hearer, &Hearer::OnValue);
    Engine::Destroy(object);
    event.Invoke(1);  // destroyed objects stay until the end of the frame
    runtime.Step();
    event.Invoke(2);  // ASan reports a use after free if the entry were still called
    EXPECT_EQ(log, (std::vector<std::string>{"gone1"}));
    // Nobody called Remove: the raise that found the object gone dropped the entry.
    EXPECT_EQ(event.ListenerCount(), 0);
}

TEST(Event, AnEarlierListenerEndingALaterOnesObjectSkipsIt) {
    Engine::Runtime runtime;
    std::vector<std::string> log;
    Event<int> event;
    Hearer& first = Engine::GameObject::Create("first").AddComponent<Hearer>();
    Engine::GameObject& laterObject = Engine::GameObject::Create("later");
    Hearer& later = laterObject.AddComponent<Hearer>();
    first.log = later.log = &log;
    first.victim = &laterObject;
    event.Add(&first, &Hearer::OnValue);
    event.Add(&later, &Hearer::OnValue);
    event.Invoke(1);
    // The object was destroyed during the first raise, so the pointer must not be used again in
    // the second.
    first.victim = nullptr;
    event.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first1", "first2"}));
}

}  // namespace
