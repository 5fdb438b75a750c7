#pragma once
// One level run of a batch: what to play (RunSpec) and what came of it (RunRecord), and the
// record's JSON Lines form. The line lists the fields in a fixed order and holds nothing that
// depends on the machine or the wall clock, so the same run gives the same bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Shadehold::Simulation {

enum class RunMode { Hide, Seek };

// "hide" / "seek".
std::string_view ModeName(RunMode mode);
std::optional<RunMode> ParseMode(std::string_view name);

struct RunSpec {
    std::string levelId{};
    RunMode mode = RunMode::Hide;
    uint64_t seed = 1;  // of the game's random source and of the autopilot
    double skill = 1;   // of the autopilot, 0..1
    friend bool operator==(const RunSpec&, const RunSpec&) = default;
};

struct RunRecord {
    std::string levelId{};
    std::string mode{};
    uint64_t seed = 0;
    std::string finishType{};  // "Win", "Lose", "TimeIsOver": as the level last set it
    bool won = false;
    bool playerAlive = false;
    int tasksActive = 0;
    int tasksCompleted = 0;
    int kills = 0;
    int bots = 0;
    bool keyCollected = false;  // the level key was handed to the player
    int reward = 0;             // coins paid by the finish page
    int coins = 0;              // the saved balance's change: the payment and coins picked up
    double playTimeS = 0;       // seconds from the round's start to its outcome
    int64_t frames = 0;         // from the start request to the level's close
    double skill = 1;
    bool stuck = false;   // the run hit its frame cap before the finish page was left
    std::string error{};  // the run could not be played (bad level, mode not available, crash)
};

// A record of `spec` before it is played: what it is, and a loss until the run says more.
RunRecord RecordOf(const RunSpec& spec);
// Three decimals (a millisecond, a millimetre): plenty, and a short number in a JSON line.
double ThreeDecimals(double value);

// The record as one line of JSON (no newline).
std::string ToJsonLine(const RunRecord& record);
// Reads a line written by ToJsonLine; empty with `error` set when it is not one.
std::optional<RunRecord> ParseRunRecord(std::string_view line, std::string& error);

}  // namespace Shadehold::Simulation
