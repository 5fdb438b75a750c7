/*
 * Turns a run's spec into a record, a record into one JSON line, and such a line back into a
 * record. ToJsonLine and ParseRunRecord spell most keys separately, so a key changed in one has to
 * change in the other; the build's keys come from the ProvenanceFields table in both. Parsing goes
 * through FieldReader, whose reading methods store a value only after checking it and otherwise
 * note the first problem and return false. ParseRunRecord chains them and gives a record only when
 * all passed.
 */
#include "content/simulation/run_record.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <utility>

namespace Shadehold::Simulation {

std::string_view ModeName(RunMode mode) {
    return mode == RunMode::Hide ? "hide" : "seek";
}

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
    // A finish type the parser accepts, so a record that never got another one still passes that
    // check.
    record.finishType = "Lose";
    return record;
}

RunSpec SpecOf(const RunRecord& record) {
    // An unknown mode falls back to hide; a record from ParseRunRecord has had its mode checked
    // and does not need the fallback.
    return {record.levelId, ParseMode(record.mode).value_or(RunMode::Hide), record.seed,
            record.skill};
}

double ThreeDecimals(double value) {
    // 12.3456 is scaled to 12345.6, rounded to 12346 and comes back as 12.346.
    return std::round(value * 1000) / 1000;
}

std::string ToJsonLine(const RunRecord& r) {
    // The ordered kind keeps the keys in the order they are set here.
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
    // Not rounded like the times: RunsNotIn compares skill exactly, and rounding one with more
    // decimals would make a finished run look unplayed.
    line["skill"] = r.skill;
    line["coins"] = r.coins;
    line["stuck"] = r.stuck;
    const auto seconds = [](const std::optional<double>& value) {
        // A default-built JSON value is null, which OptionalNumber reads back as none.
        return value ? nlohmann::ordered_json(ThreeDecimals(*value)) : nlohmann::ordered_json();
    };
    line["warning_lead_s"] = seconds(r.warningLeadS);
    line["first_sighting_s"] = seconds(r.firstSightingS);
    for (const ProvenanceField& field : ProvenanceFields) line[field.key] = r.build.*field.value;
    if (!r.error.empty()) line["error"] = r.error;
    // Without an indent, dump writes no line breaks and escapes those inside texts, so a record
    // stays on one line.
    return line.dump();
}

namespace {

// What a field's value may be. A record comes from a file someone may have edited or cut
// short, so every value is checked before the table adds it up.
class FieldReader {
public:
    // Keeps a reference, so the parsed line has to outlive the reader.
    explicit FieldReader(const nlohmann::json& line) : _line(line) {}

    const std::string& Error() const { return _error; }

    bool Text(const char* key, std::string& out, size_t maxLength) {
        const nlohmann::json* value = Find(key);
        if (!value) return false;
        if (!value->is_string()) return Fail(key, "must be a text");
        const std::string& text = value->get_ref<const std::string&>();
        if (text.size() > maxLength) {
            return Fail(key,
                        fmt::format("is {} characters long, more than {}", text.size(), maxLength));
        }
        out = text;
        return true;
    }

    bool Flag(const char* key, bool& out) {
        const nlohmann::json* value = Find(key);
        if (!value) return false;
        if (!value->is_boolean()) return Fail(key, "must be true or false");
        out = value->get<bool>();
        return true;
    }

    template <typename Integer>
    bool Whole(const char* key, Integer& out, Integer min, Integer max) {
        const nlohmann::json* value = Find(key);
        if (!value) return false;
        bool inRange = false;
        // The parser stores whole numbers from 0 up as unsigned and negative ones as signed; 1.0
        // is a float and fits neither branch. The cmp functions compare by value, so -1 is below
        // an unsigned 0 instead of wrapping to a huge number, and the cast to Integer comes only
        // after the range is known to hold.
        if (value->is_number_unsigned()) {
            const uint64_t number = value->get<uint64_t>();
            inRange = !std::cmp_less(number, min) && !std::cmp_greater(number, max);
            if (inRange) out = Integer(number);
        } else if (value->is_number_integer()) {
            const int64_t number = value->get<int64_t>();
            inRange = !std::cmp_less(number, min) && !std::cmp_greater(number, max);
            if (inRange) out = Integer(number);
        }
        return inRange || Fail(key, fmt::format("must be a whole number from {} to {}{}", min, max,
                                                Shown(*value)));
    }

    bool Number(const char* key, double& out, double min, double max) {
        const nlohmann::json* value = Find(key);
        if (!value) return false;
        // Anything but a number becomes NAN, and since NAN fails both comparisons, the negated
        // test refuses it too.
        const double number = value->is_number() ? value->get<double>() : NAN;
        if (!(number >= min && number <= max)) {
            return Fail(key,
                        fmt::format("must be a number from {} to {}{}", min, max, Shown(*value)));
        }
        out = number;
        return true;
    }

    // Null, or absent as in lines from before the field, reads as none.
    bool OptionalNumber(const char* key, std::optional<double>& out, double min, double max) {
        const auto found = _line.find(key);
        if (found == _line.end() || found->is_null()) {
            out.reset();
            return true;
        }
        // Read into a local first, so a refused value leaves `out` unchanged.
        double number = 0;
        if (!Number(key, number, min, max)) return false;
        out = number;
        return true;
    }

    // Leaves `out` as it is when the key is absent.
    bool Has(const char* key) const { return _line.contains(key); }

    bool Fail(const char* key, std::string_view what) {
        // The first problem wins. Returning false lets callers write `check || Fail(...)` as one
        // condition.
        if (_error.empty()) _error = fmt::format("\"{}\" {}", key, what);
        return false;
    }

private:
    // ", got <value>" when the value is short enough to quote.
    static std::string Shown(const nlohmann::json& value) {
        const std::string text = value.dump();
        return text.size() <= 40 ? ", got " + text : "";
    }

    const nlohmann::json* Find(const char* key) {
        const auto found = _line.find(key);
        if (found == _line.end()) {
            Fail(key, "is missing");
            return nullptr;
        }
        return &*found;
    }

    const nlohmann::json& _line;
    std::string _error;
};

// Level IDs are short names of lowercase letters, digits and underscores.
constexpr size_t MaximumIdLength = 64;

bool IsLevelId(std::string_view id) {
    if (id.empty() || id.size() > MaximumIdLength) return false;
    for (char c : id) {
        // Compared as plain ranges, so neither capitals nor accented letters pass, whatever the
        // locale.
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    }
    return true;
}

// A round lasts minutes; even with the longest times the tuning allows it is far short of a
// week.
constexpr double MaximumPlayTime = 7 * 24 * 3600;
constexpr int MaximumCount = 1000000;
// An error is one sentence; a much longer one is not what a run writes.
constexpr size_t MaximumErrorLength = 4096;
// A version, a commit, a compiler's name or a digest is a short word.
constexpr size_t MaximumProvenanceLength = 128;

}  // namespace

std::optional<RunRecord> ParseRunRecord(std::string_view text, std::string& error) {
    // With exceptions off, bad JSON comes back as a discarded value instead of being thrown.
    const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
    if (line.is_discarded() || !line.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    RunRecord r;
    FieldReader read(line);
    // The first failed check skips the rest, so `error` names the first bad field in this order,
    // and r.levelId is filled before IsLevelId judges it. Whole deduces one type from the field
    // and both limits, which is why seed and frames need uint64_t(0) and int64_t(0).
    bool ok = read.Text("level_id", r.levelId, MaximumIdLength) &&
              (IsLevelId(r.levelId) ||
               read.Fail("level_id", fmt::format("must be 1 to {} lowercase letters, digits and "
                                                 "underscores, got \"{}\"",
                                                 MaximumIdLength, r.levelId))) &&
              read.Text("mode", r.mode, 8) &&
              (ParseMode(r.mode) || read.Fail("mode", "must be hide or seek")) &&
              read.Whole("seed", r.seed, uint64_t(0), UINT64_MAX) &&
              read.Text("finish_type", r.finishType, 16) &&
              (r.finishType == "Win" || r.finishType == "Lose" || r.finishType == "TimeIsOver" ||
               read.Fail("finish_type", "must be Win, Lose or TimeIsOver")) &&
              read.Flag("won", r.won) && read.Flag("player_alive", r.playerAlive) &&
              read.Whole("tasks_active", r.tasksActive, 0, MaximumCount) &&
              read.Whole("tasks_completed", r.tasksCompleted, 0, MaximumCount) &&
              read.Whole("kills", r.kills, 0, MaximumCount) &&
              read.Whole("bots", r.bots, 0, MaximumCount) &&
              read.Flag("key_collected", r.keyCollected) &&
              read.Whole("reward", r.reward, 0, INT32_MAX) &&
              read.Number("play_time_s", r.playTimeS, 0, MaximumPlayTime) &&
              read.Whole("frames", r.frames, int64_t(0), INT64_MAX);
    // Lines from before these fields existed lack them.
    if (ok && read.Has("skill")) ok = read.Number("skill", r.skill, 0, 1);
    // Lines without coins take the reward, already read above; where coins is present it replaces
    // this and may be negative.
    r.coins = r.reward;
    if (ok && read.Has("coins")) ok = read.Whole("coins", r.coins, INT32_MIN, INT32_MAX);
    if (ok && read.Has("stuck")) ok = read.Flag("stuck", r.stuck);
    ok = ok && read.OptionalNumber("warning_lead_s", r.warningLeadS, 0, MaximumPlayTime) &&
         read.OptionalNumber("first_sighting_s", r.firstSightingS, 0, MaximumPlayTime);
    // Lines from before the provenance was written read as from an unknown build.
    for (const ProvenanceField& field : ProvenanceFields) {
        // field.value points to a member of the build, so one loop fills them all; an absent key
        // leaves that member at its default.
        if (ok && read.Has(field.key)) {
            ok = read.Text(field.key, r.build.*field.value, MaximumProvenanceLength);
        }
    }
    if (ok && read.Has("error")) ok = read.Text("error", r.error, MaximumErrorLength);
    // The half-filled record is dropped, and the caller gets only the first failure.
    if (!ok) {
        error = read.Error();
        return std::nullopt;
    }
    return r;
}

}  // namespace Shadehold::Simulation
