/*
 * Checks the services that start with the game: the analytics module and its log lines, the start
 * of crash reporting, the social starter and the frame rate cap. Each test gets a new runtime
 * whose services record what they are sent, adds the component under test to an object and reads
 * the recording back. Some effects happen while the component is being added, others only after a
 * runtime step, and the tests fix which is which. Parameter order is part of what is compared,
 * since events hold their parameters in a vector.
 */
#include "game/services/analytics_module.h"

#include <gtest/gtest.h>

#include "engine/analytics/analytics.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/device/device_info.h"
#include "engine/social/social.h"
#include "game/services/analytics_initialization.h"
#include "game/services/app_performance.h"
#include "game/services/social_sdk_starter.h"

namespace {

using namespace Shadehold::Analytics;
using Engine::AnalyticsParameter;

class AnalyticsTest : public testing::Test {
protected:
    const std::vector<Engine::AnalyticsEvent>& Events() {
        return runtime.GetService<Engine::AnalyticsService>().Recording()->Events();
    }
    // The default definition serves tests that look only at events; tests of the log lines pass
    // their own flags. The object is created in the fixture's runtime, which must therefore exist
    // first.
    AnalyticsModule& MakeModule(AnalyticsModuleDef def = {}) {
        return Engine::GameObject::Create("Analytics").AddComponent<AnalyticsModule>(def);
    }
    static AnalyticsParameter Text(const char* name, std::string value) {
        return {name, std::move(value)};
    }

    Engine::Runtime runtime;
};

TEST_F(AnalyticsTest, AWonLevelSendsProgressionThenTheFrameRateWithTheSameLevel) {
    AnalyticsModule& module = MakeModule();
    module.SendLevelProgression(ProgressionType::Win, GameMode::Seek, "level_07");
    // A rate of 0 must still be sent, as the text "0", and not be taken for a missing value.
    module.SendLevelAverageFPS("level_07", 0);
    ASSERT_EQ(Events().size(), 2u);
    EXPECT_EQ(Events()[0].name, "LevelProgression");
    EXPECT_EQ(Events()[0].parameters, (std::vector<AnalyticsParameter>{
                                          Text("ProgressionType", "Win"),
                                          Text("level_id", "level_07"), Text("GameMode", "Seek")}));
    EXPECT_EQ(Events()[1].name, "LevelAverageFPS");
    EXPECT_EQ(Events()[1].parameters, (std::vector<AnalyticsParameter>{
                                          Text("level_id", "level_07"), Text("AverageFPS", "0"),
                                          Text("DeviceModel", Engine::Device::Model())}));
}

TEST_F(AnalyticsTest, ProgressionNamesEveryTypeAndMode) {
    AnalyticsModule& module = MakeModule();
    module.SendLevelProgression(ProgressionType::Start, GameMode::Hide, "a");
    module.SendLevelProgression(ProgressionType::Lose, GameMode::Hide, "b");
    EXPECT_EQ(Events()[0].parameters[0], Text("ProgressionType", "Start"));
    EXPECT_EQ(Events()[0].parameters[2], Text("GameMode", "Hide"));
    EXPECT_EQ(Events()[1].parameters[0], Text("ProgressionType", "Lose"));
}

// One combination of flags and whether a log line is expected from it.
struct LogCase {
    AnalyticsModuleDef def;
    bool logged;
};

class AnalyticsDebugLines : public AnalyticsTest, public testing::WithParamInterface<LogCase> {};

TEST_P(AnalyticsDebugLines, AreWrittenOnlyWhenAskedForWhereTheGameRuns) {
    AnalyticsModule& module = MakeModule(GetParam().def);
    // Starts after the module is made, so the capture covers just the lines written while sending.
    Engine::LogCapture log;
    module.SendLevelAverageFPS("level_01", 58);
    EXPECT_EQ(Events().size(), 1u) << "the event is sent either way";
    const std::string expected =
        "Analytics: event sent. LevelAverageFPS : [{level_id : level_01}, "
        "{AverageFPS : 58}, {DeviceModel : " +
        Engine::Device::Model() + "}]";
    EXPECT_EQ(log.Count(Engine::LogLevel::Info, expected), GetParam().logged ? 1 : 0);
}

// A line is written when showLogs is set and either showLogsOnDevice or inEditor is set as well.
// The first case has showLogs alone and stays quiet; the last has both of the others without
// showLogs and stays quiet too.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnalyticsDebugLines,
    testing::Values(LogCase{{.showLogs = true, .showLogsOnDevice = false}, false},
                    LogCase{{.showLogs = true, .showLogsOnDevice = true}, true},
                    LogCase{{.showLogs = true, .inEditor = true}, true},
                    LogCase{{.showLogs = false, .showLogsOnDevice = true, .inEditor = true},
                            false}));

TEST_F(AnalyticsTest, ParameterTextsAndTheLineWithoutParameters) {
    // An empty list still gives its brackets, and values are written as they are, spaces included.
    EXPECT_EQ(AnalyticsModule::BuildParametersString({}), "[]");
    EXPECT_EQ(AnalyticsModule::BuildParametersString({{"a", "1"}, {"b", "x y"}}),
              "[{a : 1}, {b : x y}]");
    AnalyticsModule& module = MakeModule({.showLogs = true, .showLogsOnDevice = true});
    Engine::LogCapture log;
    // Without parameters the line uses a dash and the bare name, not the colon and the bracketed
    // list.
    module.DebugLogEvent("Ping");
    EXPECT_EQ(log.Count(Engine::LogLevel::Info, "Analytics: event sent - Ping"), 1);
}

TEST_F(AnalyticsTest, ASecondModuleRemovesItselfAndKeepsItsObject) {
    AnalyticsModule& first = MakeModule();
    Engine::GameObject& other = Engine::GameObject::Create("Other");
    other.AddComponent<AnalyticsModule>();
    // The removal is checked after a step, once the runtime has had a chance to carry it out.
    runtime.Step();
    EXPECT_EQ(AnalyticsModule::Instance(), &first);
    EXPECT_EQ(other.GetComponent<AnalyticsModule>(), nullptr);
    // Only the extra component goes. The object may carry other components, so it has to survive.
    EXPECT_TRUE(Engine::Ref<Engine::GameObject>(&other));
}

TEST_F(AnalyticsTest, InitializationTurnsOnTheCrashReporterOnlyAfterASuccessfulCheck) {
    auto* recording = runtime.GetService<Engine::AnalyticsService>().Recording();
    // 0 is the successful status and 3 stands for a failed check. Success runs first, which is why
    // the flag needs resetting below.
    for (int status : {0, 3}) {
        recording->dependencyStatus = status;
        // The successful round sets this to true; left like that, the failed round would find it
        // on.
        recording->uncaughtExceptionsFatal = false;
        Engine::LogCapture log;
        auto& initialization =
            Engine::GameObject::Create("Init").AddComponent<AnalyticsInitialization>();
        // Adding the component does not finish the check. The result arrives with the next step,
        // so callers cannot rely on it at once.
        EXPECT_FALSE(initialization.IsInitialized());
        runtime.Step();
        EXPECT_EQ(initialization.IsInitialized(), status == 0);
        EXPECT_EQ(recording->uncaughtExceptionsFatal, status == 0);
        // The error line carries the status number, so the failed round logs it once and the
        // successful round not at all.
        EXPECT_EQ(log.Count(Engine::LogLevel::Error, "dependencies: 3"), status == 0 ? 0 : 1);
    }
}

TEST_F(AnalyticsTest, TheSocialStarterActivatesAtTheStartAndOnEveryReturn) {
    auto& application = runtime.GetService<Engine::Application>();
    Engine::GameObject::Create("Social").AddComponent<SocialSdkStarter>();
    auto* social = runtime.GetService<Engine::SocialService>().Recording();
    // No step has run yet, so both the initialization and the first activation happen while the
    // component is being added.
    EXPECT_EQ(social->initializations, 1);
    EXPECT_EQ(social->activations, 1);
    application.SetPaused(true);
    // Pausing must not activate; only the return from a pause does.
    EXPECT_EQ(social->activations, 1);
    application.SetPaused(false);
    EXPECT_EQ(social->activations, 2);
    EXPECT_EQ(social->initializations, 1) << "initialised once, activated again";
}

TEST_F(AnalyticsTest, AppPerformanceCapsAtSixty) {
    // Zero or less means no cap has been set, so the 60 below can come only from the component.
    EXPECT_LE(Engine::Time::TargetFrameRate(), 0);
    Engine::GameObject::Create("Performance").AddComponent<Shadehold::AppPerformance>();
    EXPECT_EQ(Engine::Time::TargetFrameRate(), 60);
}

}  // namespace
