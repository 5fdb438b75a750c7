/*
 * Checks the analytics service and the backend that writes one JSON object per line. The service
 * tests get the service from a Runtime and read back what its default recording backend kept. The
 * file tests write into a temporary folder and then read the lines from disk, so they see what a
 * later reader of the log would see. Order matters in them: each backend is gone, or its process
 * has died, before the file is opened for reading.
 */
#include "engine/analytics/analytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "tests/engine/storage/temp_folder.h"

namespace {

using Engine::AnalyticsParameter;

// Parsed as ordered_json because it keeps members in file order, which the check on parameter
// order relies on; plain json would sort the keys. A malformed or blank line makes parse throw and
// fails the test, while a missing file simply gives no lines.
std::vector<nlohmann::ordered_json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::ordered_json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::ordered_json::parse(line));
    return lines;
}

TEST(AnalyticsService, RecordsByDefaultWithTheParametersInOrder) {
    Engine::Runtime runtime;
    auto& service = runtime.GetService<Engine::AnalyticsService>();
    service.LogEvent("adv_inter_load", {{"result", std::string("true")}});
    service.LogEvent("ad_impression", {{"ad_platform", std::string("AppLovin")}, {"value", 0.25}});
    // Has to stop the test on null, since the next line dereferences the pointer.
    ASSERT_NE(service.Recording(), nullptr);
    const auto& events = service.Recording()->Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].name, "ad_impression");
    EXPECT_EQ(events[1].parameters,
              (std::vector<AnalyticsParameter>{{"ad_platform", std::string("AppLovin")},
                                               {"value", 0.25}}));
}

TEST(JsonLinesAnalytics, AppendsOneObjectPerEventKeepingTheParameterOrder) {
    const TempFolder folder;
    const auto file = folder.Path() / "analytics.jsonl";
    {
        // The block ends the backend's life before the file is read, so the result does not depend
        // on when it flushes.
        Engine::JsonLinesAnalytics backend(file);
        backend.LogEvent({"LevelProgression",
                          {{"ProgressionType", std::string("Win")},
                           {"level_id", std::string("level_03")},
                           {"GameMode", std::string("Seek")}}});
        backend.LogEvent({"ad_impression", {{"value", 1.5}}});
        // An event without parameters must still write an empty object, not null or a missing
        // member.
        backend.LogEvent({"empty"});
    }
    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["name"], "LevelProgression");
    std::vector<std::string> keys;
    for (const auto& [key, value] : lines[0]["parameters"].items()) keys.push_back(key);
    // A sorting container would give GameMode, ProgressionType, level_id, so this order can only
    // come from the order of the call.
    EXPECT_EQ(keys, (std::vector<std::string>{"ProgressionType", "level_id", "GameMode"}));
    EXPECT_EQ(lines[1]["parameters"]["value"], 1.5);
    EXPECT_TRUE(lines[2]["parameters"].is_object());
    // The time differs on every run, so only its length is compared: 20 characters.
    EXPECT_EQ(lines[0]["time"].get<std::string>().size(),
              std::string("2026-01-01T00:00:00Z").size());
}

// A stop in the middle of a write leaves a last line without its end; the next event starts
// a line of its own rather than being glued onto the torn one.
TEST(JsonLinesAnalytics, AnEventAfterATornLastLineStartsANewLine) {
    const TempFolder folder;
    const auto file = folder.Path() / "analytics.jsonl";
    // The temporary stream closes at the end of the statement, leaving one whole line and one with
    // no line end.
    std::ofstream(file, std::ios::binary) << "{\"name\": \"first\"}\n{\"name\": \"tor";
    Engine::JsonLinesAnalytics(file).LogEvent({"after"});
    // A second backend opens the file when it already ends in a line break, so it must not add
    // another: first, torn, after and next make four lines.
    Engine::JsonLinesAnalytics(file).LogEvent({"next"});
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 4u) << "one new line per event, no blank one";
    EXPECT_EQ(lines[1], "{\"name\": \"tor");
    EXPECT_EQ(nlohmann::json::parse(lines[2])["name"], "after");
    EXPECT_EQ(nlohmann::json::parse(lines[3])["name"], "next");
}

class Owner final : public Engine::Component {};

TEST(AnalyticsService, TheDependencyCheckAnswersLaterAndNotToADestroyedOwner) {
    Engine::Runtime runtime;
    auto& service = runtime.GetService<Engine::AnalyticsService>();
    // The status the recording backend is to answer with; it comes back through the callback as
    // the 2 in answers.
    service.Recording()->dependencyStatus = 2;
    Engine::GameObject& owner = Engine::GameObject::Create("Owner");
    auto& component = owner.AddComponent<Owner>();
    std::vector<int> answers;
    service.CheckAndFixDependencies(component, [&](int status) { answers.push_back(status); });
    EXPECT_TRUE(answers.empty()) << "never inside the call";
    runtime.Step();
    EXPECT_EQ(answers, std::vector<int>{2});

    // The owner dies between the request and the step that would deliver the answer, so the count
    // stays at the one from before.
    service.CheckAndFixDependencies(component, [&](int status) { answers.push_back(status); });
    Engine::DestroyImmediate(owner);
    runtime.Step();
    EXPECT_EQ(answers.size(), 1u);
}

TEST(JsonLinesAnalyticsDeathTest, AnUncaughtExceptionIsWrittenAsFatalBeforeTheEnd) {
    const TempFolder folder;
    const auto file = folder.Path() / "analytics.jsonl";
    // The statement runs in a child process, and the file it leaves behind is read by the parent.
    // The throw happens on a thread of its own because nothing there can catch it, so it ends in
    // std::terminate; on the test's thread the framework could catch it first.
    EXPECT_DEATH(
        {
            Engine::JsonLinesAnalytics backend(file);
            backend.SetUncaughtExceptionsFatal(true);
            std::thread([] { throw std::runtime_error("boom"); }).join();
        },
        "");
    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["name"], "fatal_exception");
    EXPECT_EQ(lines[0]["parameters"]["what"], "boom");
}

}  // namespace
