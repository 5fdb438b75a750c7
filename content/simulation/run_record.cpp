/*
 * Converts run records to and from one line of JSON, and run modes to and from their names.
 * RecordOf makes the starting record of a run, ToJsonLine writes a finished one, and
 * ParseRunRecord reads it back, reporting bad input through its error text instead of an
 * exception. The key names are spelled out in both directions and have to change together.
 */
#include "content/simulation/run_record.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace Shadehold::Simulation {

std::string_view ModeName(RunMode mode) {
    return mode == RunMode::Hide ? "hide" : "seek";
}

// The match is exact and case-sensitive, so "Hide" gives no mode.
std::optional<RunMode> ParseMode(std::string_view name) {
    if (name == "hide") return RunMode::Hide;
    if (name == "seek") return RunMode::Seek;
    return std::nullopt;
}

RunRecord RecordOf(const RunSpec& spec) {
    RunRecord record;
    record.levelId = spec.levelId;
    record.mode = ModeName(spec.mode);
    record.seed = spec.seed;
    record.skill = spec.skill;
    record.finishType = "Lose";
    return record;
}

double ThreeDecimals(double value) {
    // 12.34567 becomes 12.346.
    return std::round(value * 1000) / 1000;
}

std::string ToJsonLine(const RunRecord& r) {
    // The ordered variant keeps keys in insertion order, where the plain json type would sort
    // them; the order of the assignments below is therefore the order in the line.
    nlohmann::ordered_json line;
    line["level_id"] = r.levelId;
    line["mode"] = r.mode;
    line["seed"] = r.seed;
    line["finish_type"] = r.finishType;
    line["won"] = r.won;
    line["player_alive"] = r.playerAlive;
    line["tasks_active"] = r.tasksActive;
    line["tasks_completed"] = r.tasksCompleted;
    line["kills"] = r.kills;
    line["bots"] = r.bots;
    line["key_collected"] = r.keyCollected;
    line["reward"] = r.reward;
    line["play_time_s"] = ThreeDecimals(r.playTimeS);
    line["frames"] = r.frames;
    line["skill"] = r.skill;
    line["coins"] = r.coins;
    line["stuck"] = r.stuck;
    // Written for failed runs alone; the parser takes a missing key as no error.
    if (!r.error.empty()) line["error"] = r.error;
    return line.dump();
}

std::optional<RunRecord> ParseRunRecord(std::string_view text, std::string& error) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // and is caught by the check below.
    const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
    if (line.is_discarded() || !line.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    RunRecord r;
    // A missing required key or a value of the wrong type throws, and the library's message
    // becomes the error.
    try {
        r.levelId = line.at("level_id").get<std::string>();
        r.mode = line.at("mode").get<std::string>();
        r.seed = line.at("seed").get<uint64_t>();
        r.finishType = line.at("finish_type").get<std::string>();
        r.won = line.at("won").get<bool>();
        r.playerAlive = line.at("player_alive").get<bool>();
        r.tasksActive = line.at("tasks_active").get<int>();
        r.tasksCompleted = line.at("tasks_completed").get<int>();
        r.kills = line.at("kills").get<int>();
        r.bots = line.at("bots").get<int>();
        r.keyCollected = line.at("key_collected").get<bool>();
        r.reward = line.at("reward").get<int>();
        r.playTimeS = line.at("play_time_s").get<double>();
        r.frames = line.at("frames").get<int64_t>();
        r.skill = line.value("skill", 1.0);
        // A line without coins takes the reward already read above, so reward has to be parsed
        // first.
        r.coins = line.value("coins", r.reward);
        r.stuck = line.value("stuck", false);
        r.error = line.value("error", std::string());
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return std::nullopt;
    }
    if (!ParseMode(r.mode)) {
        error = "mode \"" + r.mode + "\" is neither hide nor seek";
        return std::nullopt;
    }
    return r;
}

}  // namespace Shadehold::Simulation
