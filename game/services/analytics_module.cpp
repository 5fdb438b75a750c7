/*
 * Builds the level events and hands them to the runtime's analytics service. Both public senders
 * only assemble key and value strings; Send converts them to the service's own type, logs the
 * event and then writes the optional debug line. The registered instance is shared through a
 * file-level reference that OnCreate fills.
 */
#include "game/services/analytics_module.h"

#include "engine/analytics/analytics.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/device/device_info.h"

namespace Shadehold::Analytics {

namespace {
Engine::Ref<AnalyticsModule> g_instance;
}

std::string_view Name(ProgressionType type) {
    switch (type) {
        case ProgressionType::Start:
            return "Start";
        case ProgressionType::Win:
            return "Win";
        case ProgressionType::Lose:
            return "Lose";
    }
    // Reached only by a value outside the enum, which is then reported as a start.
    return "Start";
}

std::string_view Name(GameMode mode) {
    return mode == GameMode::Seek ? "Seek" : "Hide";
}

AnalyticsModule* AnalyticsModule::Instance() {
    return g_instance.Get();
}

void AnalyticsModule::OnCreate() {
    // A reference whose module is gone counts as empty, so a module created after that can
    // register. Creating the registered one again is harmless to it.
    if (g_instance && g_instance.Get() != this) {
        Engine::Destroy(*this);
        return;
    }
    g_instance = this;
}

void AnalyticsModule::SendLevelProgression(ProgressionType type, GameMode mode,
                                           const std::string& levelID) {
    Send(LevelProgressionEventName,
         {{std::string(ParameterProgressionType), std::string(Analytics::Name(type))},
          {std::string(ParameterLevelID), levelID},
          {std::string(ParameterGameMode), std::string(Analytics::Name(mode))}});
}

void AnalyticsModule::SendLevelAverageFPS(const std::string& levelID, int fps) {
    Send(LevelAverageFPSEventName, {{std::string(ParameterLevelID), levelID},
                                    {std::string(ParameterAverageFPS), std::to_string(fps)},
                                    {std::string(ParameterDeviceModel), Engine::Device::Model()}});
}

void AnalyticsModule::Send(std::string_view eventName, const Parameters& parameters) const {
    // The service takes ownership of its own list, so the strings are copied and the original
    // parameters stay available for the debug line.
    std::vector<Engine::AnalyticsParameter> sent;
    sent.reserve(parameters.size());
    for (const auto& [key, value] : parameters) sent.push_back({key, value});
    Engine::Runtime::Current().GetService<Engine::AnalyticsService>().LogEvent(eventName,
                                                                               std::move(sent));
    DebugLogEvent(eventName, parameters);
}

// The separator goes before every entry but the first: level_id 7 and AverageFPS 58 give
// "[{level_id : 7}, {AverageFPS : 58}]".
std::string AnalyticsModule::BuildParametersString(const Parameters& parameters) {
    std::string text = "[";
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (i > 0) text += ", ";
        text += "{" + parameters[i].first + " : " + parameters[i].second + "}";
    }
    return text + "]";
}

void AnalyticsModule::DebugLogEvent(std::string_view eventName,
                                    const Parameters& parameters) const {
    // Checked before the text is built, so events cost no formatting while logs are off. Outside
    // the editor both log switches must be on.
    if (!ShowsLogs()) return;
    Engine::Log::Info("{}. {} : {}", LogPrefix, eventName, BuildParametersString(parameters));
}

void AnalyticsModule::DebugLogEvent(std::string_view eventName) const {
    if (!ShowsLogs()) return;
    Engine::Log::Info("{} - {}", LogPrefix, eventName);
}

}  // namespace Shadehold::Analytics
