/*
 * Checks the reader and writer of the notifications file on text in memory, without touching the
 * disk. Small builders put together a valid file with a fixed layout, and each refused case spoils
 * one thing in it and names the exact message expected, with line, column and the path of the
 * value. A last test sends a state full of edge values through writer and reader and back to text.
 */
#include "engine/notifications/notifications_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Engine {
namespace {

// One refused text and what the reader must say about it.
struct HostileFile {
    // Also becomes the name of the generated test, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    std::string text;
    std::string error;  // the one expected message
};

// A channel and a notification with every field given; a case spoils one value.
std::string Channel(const std::string& importance = "4",
                    const std::string& pattern = "[100, 200]") {
    // The arguments are pasted in as raw JSON, so a case can pass any token, such as 1e84 or a
    // whole array. The expected columns depend on this text: changing a field name, its order or a
    // space before a spoiled value moves them.
    return R"({"id": "c", "name": "N", "description": "", "importance": )" + importance +
           R"(, "canBypassDnd": false, "canShowBadge": false, "enableLights": false, )"
           R"("enableVibration": false, "vibrationPattern": )" +
           pattern + R"(, "lockScreenVisibility": 0})";
}

std::string Record(const std::string& id = "1", const std::string& fireTime = "1800000000000",
                   const std::string& color = "[0, 0, 1, 1]") {
    return R"({"id": )" + id +
           R"(, "channel": "c", "title": "T", "text": "", "smallIcon": "icon_0", )"
           R"("largeIcon": "icon_1", "color": )" +
           color + R"(, "showTimestamp": true, "fireTime": )" + fireTime +
           R"(, "intentData": "x", "delivered": false})";
}

// Line 1 the header, line 2 the channel, lines 3 on the notifications.
std::string File(const std::string& nextId, const std::vector<std::string>& channels,
                 const std::vector<std::string>& records, const std::string& version = "1") {
    std::string text =
        "{\"version\": " + version + ", \"nextId\": " + nextId + ",\n\"channels\": [";
    for (size_t i = 0; i < channels.size(); ++i) text += (i ? ", " : "") + channels[i];
    text += "],\n\"notifications\": [";
    for (size_t i = 0; i < records.size(); ++i) text += (i ? ",\n" : "") + records[i];
    return text + "]}\n";
}

class HostileNotificationsFile : public testing::TestWithParam<HostileFile> {};

TEST_P(HostileNotificationsFile, IsRefusedWithItsPlace) {
    // The name is only a label for the messages; the content comes from the first argument.
    const NotificationsFileRead read = ReadNotificationsFile(GetParam().text, "n.json");
    EXPECT_FALSE(read.state);
    // Compares the whole list, so a second message about the same fault would fail the test too.
    EXPECT_EQ(read.errors, std::vector<std::string>{GetParam().error});
}

// Numbers are tried just past a limit, such as 2147483648 for an int, and far past it, such as
// 1e84, which must be refused by range and not be converted first. The fire time
// 9223372036854775807 fits a signed 64-bit integer, so the range check has to refuse it. The
// colour case has a fire time of 0, which is allowed, as only the colour is reported. A missing
// field has no place of its own, so the message points at the start of the object that lacks it.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileNotificationsFile,
    testing::Values(
        HostileFile{"FireTimePastTheClock",
                    File("2", {Channel()}, {Record("1", "9223372036854775807")}),
                    "n.json:3:175: /notifications/0/fireTime: expected an integer in [0, "
                    "9223372036854], got 9223372036854775807"},
        HostileFile{"FireTimeBefore1970", File("2", {Channel()}, {Record("1", "-1")}),
                    "n.json:3:175: /notifications/0/fireTime: expected an integer in [0, "
                    "9223372036854], got -1"},
        HostileFile{"IdentifierPastInt", File("2", {Channel()}, {Record("2147483648")}),
                    "n.json:3:26: /notifications/0/id: expected an integer in [1, 2147483647], "
                    "got 2147483648"},
        HostileFile{"IdentifierAsAHugeFloat", File("2", {Channel()}, {Record("1e84")}),
                    "n.json:3:26: /notifications/0/id: expected an integer in [1, 2147483647], "
                    "got 1e+84"},
        HostileFile{"NextIdPastInt", File("2147483648", {Channel()}, {}),
                    "n.json:1:26: /nextId: expected an integer in [1, 2147483647], got "
                    "2147483648"},
        HostileFile{"ImportanceAsAHugeFloat", File("2", {Channel("1e84")}, {}),
                    "n.json:2:72: /channels/0/importance: expected an integer in [0, 4], got "
                    "1e+84"},
        HostileFile{"VibrationPastAnyRange", File("2", {Channel("4", "[1e300]")}, {}),
                    "n.json:2:191: /channels/0/vibrationPattern/0: expected an integer in [0, "
                    "3600000], got 1e+300"},
        HostileFile{"ColourChannelAboveOne",
                    File("2", {Channel()}, {Record("1", "0", "[2, 0, 0, 1]")}),
                    "n.json:3:127: /notifications/0/color/0: expected a number in [0, 1], got 2"},
        HostileFile{"IdentifierTwice", File("3", {Channel()}, {Record("1"), Record("1")}),
                    "n.json:4:8: /notifications/1/id: identifier 1 is given twice"},
        HostileFile{"AnotherVersion", File("2", {}, {}, "2"),
                    "n.json:1:13: /version: version 2 is not known (this game writes 1)"},
        HostileFile{"AMissingField", "{\"version\": 1, \"nextId\": 1, \"channels\": []}",
                    "n.json:1:1: /notifications: required field is missing"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NotificationsFile, WhatIsWrittenReadsBackTheSame) {
    NotificationsState state;
    // The largest value the reader accepts for the counter; the first record uses it as its
    // identifier too.
    state.nextId = std::numeric_limits<int>::max();
    // The pattern holds both ends of its allowed range, 0 and 3600000, and the visibility is
    // negative, which must be kept as well.
    state.channels["c"] = NotificationChannel{.id = "c",
                                              .name = "Reminders",
                                              .importance = NotificationImportance::High,
                                              .vibrationPattern = {0, 3600000},
                                              .lockScreenVisibility = -1};
    // The title needs escapes for its line break and quotes, the intent data is itself JSON inside
    // a string, and 0.1, 0.2 and 0.3 have no exact binary form, so they show whether colours are
    // written with enough digits.
    state.records.push_back(
        {.id = std::numeric_limits<int>::max(),
         .channel = "c",
         .notification = {.title = "T\n\"quoted\"",
                          .color = Color{0.1f, 0.2f, 0.3f, 1},
                          .fireTime = NotificationClock::time_point(
                              std::chrono::milliseconds(LatestFireTimeMilliseconds)),
                          .intentData = R"({"title": "Notification 1", "data42": "200"})"},
         .delivered = true});
    // Leaves nearly everything at its default and names a channel that is not in the state:
    // reading does not require the channel to exist.
    state.records.push_back({.id = 1, .channel = "unknown"});
    const std::string text = NotificationsFileText(state);
    const NotificationsFileRead read = ReadNotificationsFile(text, "n.json");
    // Stops here on a refused text and prints the reader's messages, since the next line reads
    // through the state.
    ASSERT_TRUE(read.state) << testing::PrintToString(read.errors);
    EXPECT_EQ(*read.state, state);
    // Writing the state again must give the same text, so loading and saving without a change
    // leaves the content as it was.
    EXPECT_EQ(NotificationsFileText(*read.state), text);
}

}  // namespace
}  // namespace Engine
