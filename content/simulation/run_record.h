#pragma once
// One level run of a batch: what to play (RunSpec) and what came of it (RunRecord), and the
// record's JSON Lines form. The line holds nothing that depends on the machine or the wall
// clock, so the same run of the same build gives the same bytes. Its fields, in order:
//
//   level_id mode seed finish_type won player_alive tasks_active tasks_completed kills bots
//   key_collected reward play_time_s frames skill coins stuck
//   warning_lead_s first_sighting_s                               (what the run did)
//   version commit compiler assets_digest                         (what played it)
//   error                                                         (only when it failed)
//
// A new field of the run's own joins the first group, after `stuck`; the build's fields
// stay together before `error`.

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

// The build and the assets a record was played with: records of one batch must agree on all
// of it before their numbers are added up. Empty in lines from before it was written.
struct Provenance {
    std::string version{};       // the program's version
    std::string commit{};        // the source commit it was built from, "-dirty" with changes
    std::string compiler{};      // "gcc 12.2.0", "clang 14.0.6"
    std::string assetsDigest{};  // SHA-256 over the assets folder (AssetsDigest), hex
    friend bool operator==(const Provenance&, const Provenance&) = default;
    friend auto operator<=>(const Provenance&, const Provenance&) = default;
};

// The provenance's fields as a record's line names them, in their order.
struct ProvenanceField {
    const char* key;
    std::string Provenance::*value;
};
inline constexpr ProvenanceField ProvenanceFields[] = {
    {"version", &Provenance::version},
    {"commit", &Provenance::commit},
    {"compiler", &Provenance::compiler},
    {"assets_digest", &Provenance::assetsDigest}};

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
    bool stuck = false;  // the run hit its frame cap before the finish page was left
    // What the pilot could perceive, in seconds of the round; none when it never happened.
    std::optional<double> warningLeadS{};    // hide: from the cues of the fatal encounter to the death
    std::optional<double> firstSightingS{};  // when the camera first showed a survivor (seek) or the hunter (hide)
    Provenance build{};
    std::string error{};  // the run could not be played (bad level, mode not available, crash)
};

// The run a record is of: level, mode, seed and skill.
RunSpec SpecOf(const RunRecord& record);

// A record of `spec` before it is played: what it is, and a loss until the run says more.
RunRecord RecordOf(const RunSpec& spec);
// Three decimals (a millisecond, a millimetre): plenty, and a short number in a JSON line.
double ThreeDecimals(double value);

// The record as one line of JSON (no newline).
std::string ToJsonLine(const RunRecord& record);
// Reads a line written by ToJsonLine; empty with `error` set when it is not one.
std::optional<RunRecord> ParseRunRecord(std::string_view line, std::string& error);

}  // namespace Shadehold::Simulation
