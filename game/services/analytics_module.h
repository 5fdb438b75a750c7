#pragma once
// The game's level analytics: level progression (start, win, loss) and the average frame rate
// of every finished level run, sent through the runtime's analytics service with their names
// and parameters exactly as the analytics dashboards expect them. One module per application
// run: the first one registers as Instance, a later one removes itself (its object stays).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"

namespace Shadehold::Analytics {

enum class ProgressionType { Start = 0, Win = 1, Lose = 2 };
// The kind of level run as analytics names it (not the rule-set classes of the level flow).
enum class GameMode { Hide = 0, Seek = 1 };

std::string_view Name(ProgressionType type);
std::string_view Name(GameMode mode);

struct AnalyticsModuleDef {
    bool showLogs = false;          // write a debug line per event...
    bool showLogsOnDevice = false;  // ...also outside the editor
    bool inEditor = false;          // the game runs in an authoring tool (never on desktop)
};

class AnalyticsModule final : public Engine::Component {
public:
    static constexpr std::string_view LevelProgressionEventName = "LevelProgression";
    static constexpr std::string_view LevelAverageFPSEventName = "LevelAverageFPS";
    static constexpr std::string_view ParameterProgressionType = "ProgressionType";
    static constexpr std::string_view ParameterLevelID = "level_id";
    static constexpr std::string_view ParameterGameMode = "GameMode";
    static constexpr std::string_view ParameterAverageFPS = "AverageFPS";
    static constexpr std::string_view ParameterDeviceModel = "DeviceModel";
    // Begins every debug line.
    static constexpr std::string_view LogPrefix = "Analytics: event sent";

    using Parameters = std::vector<std::pair<std::string, std::string>>;

    explicit AnalyticsModule(AnalyticsModuleDef def = {}) : _def(def) {}

    // The registered module, or null when none is alive.
    static AnalyticsModule* Instance();

    void SendLevelProgression(ProgressionType type, GameMode mode, const std::string& levelID);
    void SendLevelAverageFPS(const std::string& levelID, int fps);

    // "[{key : value}, {key : value}]"; "[]" when empty.
    static std::string BuildParametersString(const Parameters& parameters);
    void DebugLogEvent(std::string_view eventName, const Parameters& parameters) const;
    void DebugLogEvent(std::string_view eventName) const;

    void OnCreate() override;

private:
    bool ShowsLogs() const { return _def.showLogs && (_def.inEditor || _def.showLogsOnDevice); }
    void Send(std::string_view eventName, const Parameters& parameters) const;

    AnalyticsModuleDef _def;
};

}  // namespace Shadehold::Analytics
