#pragma once
// App analytics: named events with ordered text or number parameters, a start-up dependency
// check and the crash reporter's switch. The game calls the AnalyticsService of the current
// runtime (Runtime::GetService<AnalyticsService>()); the service forwards to its back end.
// The default back end records every event, so headless runs and tests can read them; the
// desktop game installs JsonLinesAnalytics, which appends each event to a file.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/service.h"

namespace Engine {

class Component;
class Runtime;

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, double> value;

    friend bool operator==(const AnalyticsParameter&, const AnalyticsParameter&) = default;
};

struct AnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters{};  // in the order they were given
};

class AnalyticsBackend {
public:
    virtual ~AnalyticsBackend() = default;
    virtual void LogEvent(const AnalyticsEvent& event) = 0;
    // 0 when everything the service needs is there; another status otherwise.
    virtual int CheckDependencies() = 0;
    virtual void SetUncaughtExceptionsFatal(bool fatal) = 0;
};

class RecordingAnalytics final : public AnalyticsBackend {
public:
    void LogEvent(const AnalyticsEvent& event) override { _events.push_back(event); }
    int CheckDependencies() override { return dependencyStatus; }
    void SetUncaughtExceptionsFatal(bool fatal) override { uncaughtExceptionsFatal = fatal; }

    const std::vector<AnalyticsEvent>& Events() const { return _events; }
    int dependencyStatus = 0;
    bool uncaughtExceptionsFatal = false;

private:
    std::vector<AnalyticsEvent> _events;
};

// Appends one JSON object per event to a file: {"name", "parameters" (an object in the order
// given), "time" (UTC, ISO 8601)}. The file is opened for each event, so nothing is lost when
// the game stops abruptly; a last line cut short by such a stop is ended before the next
// event is appended. With uncaught exceptions fatal, an uncaught exception appends a
// "fatal_exception" line before the program ends.
class JsonLinesAnalytics final : public AnalyticsBackend {
public:
    explicit JsonLinesAnalytics(std::filesystem::path file);
    ~JsonLinesAnalytics() override;

    void LogEvent(const AnalyticsEvent& event) override;
    int CheckDependencies() override { return 0; }
    void SetUncaughtExceptionsFatal(bool fatal) override;
    const std::filesystem::path& File() const { return _file; }

private:
    std::filesystem::path _file;
    bool _fatalHandlerInstalled = false;
};

class AnalyticsService final : public Service {
public:
    explicit AnalyticsService(Runtime&);

    // Replaces the back end; null puts a fresh recording back end in place.
    void SetBackend(std::unique_ptr<AnalyticsBackend> backend);
    AnalyticsBackend& Backend() const { return *_backend; }
    // The recording back end when it is the one in place, else null.
    RecordingAnalytics* Recording() const;

    void LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters = {});
    // The start-up check: its result reaches `done` as a delayed call of `owner` (never
    // inside this call), on the main thread, as an asynchronous check would; not at all once
    // `owner` is gone.
    void CheckAndFixDependencies(Component& owner, std::function<void(int status)> done);
    void SetUncaughtExceptionsFatal(bool fatal) { _backend->SetUncaughtExceptionsFatal(fatal); }

private:
    std::unique_ptr<AnalyticsBackend> _backend;
};

}  // namespace Engine
