/*
 * Writes analytics events to a file as one JSON object per line, and can record the exception that
 * ends the process in the same form. AnalyticsService passes events to the installed back end, a
 * recording one until SetBackend replaces it. The fatal path runs outside any object, so
 * JsonLinesAnalytics shares its file path and the replaced terminate handler with it through two
 * globals.
 */
#include "engine/analytics/analytics.h"

#include <fmt/chrono.h>

#include <chrono>
#include <ctime>
#include <exception>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/sequence/delayed_call.h"

namespace Engine {

namespace {

std::string UtcTimestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    return fmt::format("{:%FT%TZ}", utc);
}

// The file the terminate handler writes to; one desktop back end is installed at a time.
std::filesystem::path g_fatalFile;
std::terminate_handler g_previousTerminate = nullptr;

// True when the file's last line has no end: a write cut short, whose line the next event
// must not be glued onto.
bool EndsMidLine(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    // Opening at the end makes tellg the file size. A missing or empty file has no torn line, and
    // the seek below needs at least one byte.
    if (!in || in.tellg() <= 0) return false;
    in.seekg(-1, std::ios::end);
    char last = '\n';
    return in.get(last) && last != '\n';
}

void AppendLine(const std::filesystem::path& file, const nlohmann::ordered_json& line) {
    // Must be read before the write: after a torn `{"na`, the leading newline leaves only that
    // line unparsable and the new event whole.
    const bool torn = EndsMidLine(file);
    std::ofstream out(file, std::ios::app);
    if (out) out << (torn ? "\n" : "") << line.dump() << '\n';
    if (!out) Log::Warning("analytics: cannot append to {}", file.string());
}

[[noreturn]] void ReportFatalAndTerminate() {
    std::string what = "unknown";
    // Null when terminate was called with no exception in flight; the text then stays "unknown",
    // as it does for types not derived from std::exception.
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& error) {
            what = error.what();
        } catch (...) {
        }
    }
    if (!g_fatalFile.empty()) {
        AppendLine(g_fatalFile, {{"name", "fatal_exception"},
                                 {"parameters", {{"what", what}}},
                                 {"time", UtcTimestamp()}});
    }
    if (g_previousTerminate) g_previousTerminate();
    // Reached when there is no earlier handler or it returns, as this function must not.
    std::abort();
}

}  // namespace

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file) : _file(std::move(file)) {}

JsonLinesAnalytics::~JsonLinesAnalytics() {
    if (_fatalHandlerInstalled) {
        std::set_terminate(g_previousTerminate);
        g_fatalFile.clear();
    }
}

void JsonLinesAnalytics::LogEvent(const AnalyticsEvent& event) {
    // An explicit object, so an event without parameters writes {} and not null.
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    for (const AnalyticsParameter& parameter : event.parameters) {
        std::visit([&](const auto& value) { parameters[parameter.name] = value; }, parameter.value);
    }
    AppendLine(_file, {{"name", event.name}, {"parameters", parameters}, {"time", UtcTimestamp()}});
}

void JsonLinesAnalytics::SetUncaughtExceptionsFatal(bool fatal) {
    // The flag makes a repeated call do nothing. Installing twice would save
    // ReportFatalAndTerminate as its own predecessor, and it would then call itself without end.
    if (fatal && !_fatalHandlerInstalled) {
        g_fatalFile = _file;
        g_previousTerminate = std::set_terminate(ReportFatalAndTerminate);
        _fatalHandlerInstalled = true;
    } else if (!fatal && _fatalHandlerInstalled) {
        std::set_terminate(g_previousTerminate);
        g_fatalFile.clear();
        _fatalHandlerInstalled = false;
    }
}

AnalyticsService::AnalyticsService(Runtime&) : _backend(std::make_unique<RecordingAnalytics>()) {}

void AnalyticsService::SetBackend(std::unique_ptr<AnalyticsBackend> backend) {
    _backend = backend ? std::move(backend) : std::make_unique<RecordingAnalytics>();
}

RecordingAnalytics* AnalyticsService::Recording() const {
    return dynamic_cast<RecordingAnalytics*>(_backend.get());
}

void AnalyticsService::LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters) {
    _backend->LogEvent({std::string(name), std::move(parameters)});
}

void AnalyticsService::CheckAndFixDependencies(Component& owner,
                                               std::function<void(int status)> done) {
    // Read now and captured, so `done` gets this status even if the back end is replaced before it
    // runs.
    const int status = _backend->CheckDependencies();
    Invoke(
        owner, [status, done = std::move(done)] { done(status); }, 0);
}

}  // namespace Engine
