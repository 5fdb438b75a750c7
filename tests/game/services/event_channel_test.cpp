/*
 * Checks the order in which an event channel calls its listeners and what happens when they
 * unregister in the middle of a raise. Recorders append their name, with the value if one was
 * raised, to a list that belongs to the fixture. A hook on each recorder lets a test change the
 * channel from inside a call.
 */
#include "game/services/event_channel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Brightkit;

namespace {

// Records both forms of the event, with and without data, so the list shows which overload the
// channel called. The hook runs after the entry is recorded, so a listener that removes itself is
// still seen once.
class Recorder : public IEventListener<int> {
public:
    Recorder(std::string name, std::vector<std::string>& calls)
        : _name(std::move(name)), _calls(calls) {}
    void OnEventRaised(int data) override {
        _calls.push_back(_name + std::to_string(data));
        if (onCall) onCall();
    }
    void OnEventRaised() override {
        _calls.push_back(_name);
        if (onCall) onCall();
    }
    std::function<void()> onCall;

private:
    std::string _name;
    std::vector<std::string>& _calls;
};

class EventChannelTest : public testing::Test {
protected:
    std::vector<std::string> _calls;
    // The recorders keep a reference to _calls, so it has to be declared before them.
    Recorder _a{"A", _calls}, _b{"B", _calls}, _c{"C", _calls};
    EventChannel<int> _channel;
};

TEST_F(EventChannelTest, RaisingWithNoListenerDoesNothing) {
    _channel.Raise(1);
    _channel.Raise();
    EXPECT_TRUE(_calls.empty());
}

TEST_F(EventChannelTest, ListenersAreCalledFromTheLastRegistered) {
    for (Recorder* r : {&_a, &_b, &_c}) _channel.RegisterListener(r);
    _channel.Raise(7);
    _channel.Raise();
    EXPECT_EQ(_calls, (std::vector<std::string>{"C7", "B7", "A7", "C", "B", "A"}));
}

TEST_F(EventChannelTest, UnregisterRemovesTheFirstOccurrenceOnly) {
    _channel.RegisterListener(&_a);
    _channel.RegisterListener(&_b);
    _channel.RegisterListener(&_a);
    // The registrations are A, B, A. Removing the first leaves B, A, which are called from the end
    // as A, B; removing the last would give B, A.
    _channel.UnregisterListener(&_a);
    _channel.UnregisterListener(&_c);  // not registered
    _channel.Raise();
    EXPECT_EQ(_calls, (std::vector<std::string>{"A", "B"}));
}

TEST_F(EventChannelTest, AListenerUnregisteringItselfDuringTheRaiseMissesNoOther) {
    for (Recorder* r : {&_a, &_b, &_c}) _channel.RegisterListener(r);
    _b.onCall = [&] { _channel.UnregisterListener(&_b); };
    // C is called first and B second, so the list shrinks twice while the raise walks down it, and
    // A must still be reached.
    _c.onCall = [&] { _channel.UnregisterListener(&_c); };
    _channel.Raise(1);
    EXPECT_EQ(_calls, (std::vector<std::string>{"C1", "B1", "A1"}));
    _calls.clear();
    _channel.Raise(2);
    EXPECT_EQ(_calls, (std::vector<std::string>{"A2"}));
}

TEST_F(EventChannelTest, UnregisteringAnAlreadyCalledListenerDuringTheRaiseIsSafe) {
    for (Recorder* r : {&_a, &_b, &_c}) _channel.RegisterListener(r);
    // A was registered first and is called last. Its hook removes the two entries behind its own,
    // both already called, so the list is shorter than when the raise began.
    _a.onCall = [&] {
        _channel.UnregisterListener(&_c);
        _channel.UnregisterListener(&_b);
    };
    _channel.Raise();
    EXPECT_EQ(_calls, (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_EQ(_channel.ListenerCount(), 1);
}

}  // namespace
