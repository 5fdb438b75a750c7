/*
 * Checks that the event channels with fixed payloads hand each listener exactly what was raised.
 * Listeners turn their arguments into strings and append them to one list, so a single comparison
 * covers both the values and the order of the raises.
 */
#include "game/services/brightkit_channels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/services/int_event_so.h"
#include "game/services/notification_event.h"

namespace {

TEST(FixedChannels, CustomEventPassesItsOwnName) {
    Brightkit::CustomEvent doorOpened("door_opened"), lightsOut("lights_out");
    std::vector<std::string> heard;
    // One listener serves both events, so the name it receives is its only means of telling them
    // apart.
    auto listener = [&](const std::string& name) { heard.push_back(name); };
    doorOpened.OnInvoke.Add(listener);
    lightsOut.OnInvoke.Add(listener);
    // Raised in the opposite order to the registration, so the list must follow the raises.
    lightsOut.Raise();
    doorOpened.Raise();
    EXPECT_EQ(heard, (std::vector<std::string>{"lights_out", "door_opened"}));
}

TEST(FixedChannels, EachChannelRaisesItsPayload) {
    std::vector<std::string> heard;
    Brightkit::GameIsFinishedEvent finished;
    Brightkit::LevelChangedEvent levelChanged;
    Brightkit::OpenMainMenuEvent openMain;
    Brightkit::PlayerTapOnScreenEvent tap;
    Brightkit::StartGameEvent start;
    Shadehold::CustomEvents::MoneyRewardCalculated reward;
    NotificationEvent notification;
    // The test needs some non-null address to pass through the channel. The pointer is only
    // compared with itself in the listener and not dereferenced, so it doesn't matter that it
    // points at the vector.
    const auto* level = reinterpret_cast<const Brightkit::LevelData*>(&heard);

    finished.OnGameFinished.Add([&](bool win) { heard.push_back(win ? "win" : "lose"); });
    levelChanged.OnLevelChanged.Add([&](int number, const Brightkit::LevelData* data) {
        heard.push_back("level" + std::to_string(number) + (data == level ? "+data" : ""));
    });
    openMain.OnOpenMain.Add([&] { heard.push_back("main"); });
    tap.OnTap.Add([&] { heard.push_back("tap"); });
    start.OnGameStarted.Add([&](bool active) { heard.push_back(active ? "start" : "stop"); });
    reward.OnRaised.Add([&](int coins) { heard.push_back("coins" + std::to_string(coins)); });
    notification.OnNotify.Add([&] { heard.push_back("notify"); });

    finished.Raise(true);
    levelChanged.Raise(3, level);
    openMain.Raise();
    tap.Raise();
    // Raises false, which the listener records as "stop"; a channel that ignored its argument and
    // passed true would leave "start" in the list.
    start.Raise(false);
    reward.Invoke(250);
    notification.Raise();
    EXPECT_EQ(heard, (std::vector<std::string>{"win", "level3+data", "main", "tap", "stop",
                                               "coins250", "notify"}));
}

}  // namespace
