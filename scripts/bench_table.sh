#!/usr/bin/env bash
# Runs every benchmark executable under BUILD_DIR/bench/*/ and prints their results as one
# table: benchmark, wall and CPU time per iteration, label and user counters, then the ratios of
# the pairs measured side by side (ours against raw, and a character's cost in the largest crowd
# against the smallest), by CPU time. Each executable
# writes JSON (the CSV form keeps only the first family's counters); awk reads it, as the
# machine need not have a JSON tool. Extra arguments go to every executable, e.g.
# --benchmark_filter=LevelFrame. Fails when an executable or a benchmark fails.
#   scripts/bench_table.sh build/release [benchmark args...]
set -euo pipefail

build_dir="${1:?usage: bench_table.sh BUILD_DIR [benchmark args...]}"
shift
json_dir="$(mktemp -d)"
trap 'rm -rf "$json_dir"' EXIT

status=0
for bench in "$build_dir"/bench/*/bench_*; do
    [ -f "$bench" ] && [ -x "$bench" ] || continue
    name="$(basename "$bench")"
    echo "running $name ..." >&2
    if ! "$bench" --benchmark_format=json "$@" >"$json_dir/$name.json"; then
        echo "$name failed" >&2
        status=1
    fi
done

# Google Benchmark's JSON puts one key per line; inside "benchmarks" every key that is not
# one of the run's own fields is a user counter.
awk '
# Counters as the console table shows them: 4 significant digits with a k/M/G or m/u/n prefix.
function human(value,    up, down, magnitude, step) {
    value += 0  # a number, not the text read, or the comparisons go by text
    magnitude = value < 0 ? -value : value
    if (magnitude == 0) return "0"
    split("k M G T", up, " ")
    split("m u n p", down, " ")
    for (step = 0; magnitude >= 1000 && step < 4; ++step) { value /= 1000; magnitude /= 1000 }
    if (step > 0) return sprintf("%.4g%s", value, up[step])
    for (step = 0; magnitude < 1 && step < 4; ++step) { value *= 1000; magnitude *= 1000 }
    return step > 0 ? sprintf("%.4g%s", value, down[step]) : sprintf("%.4g", value)
}
function plain(value) { return value + 0 >= 10000 ? sprintf("%.0f", value) : sprintf("%.4g", value) }
BEGIN {
    split("name family_index per_family_instance_index run_name run_type repetitions " \
          "repetition_index threads iterations real_time cpu_time time_unit label " \
          "error_occurred error_message aggregate_name aggregate_unit", own, " ")
    for (i in own) known[own[i]] = 1
    printf "%-58s %14s %14s  %-14s %s\n", "benchmark", "time", "cpu", "label", "counters"
}
FNR == 1 { in_list = 0 }
/"benchmarks": \[/ { in_list = 1; next }
!in_list { next }
/^ *\{/ {
    name = real = cpu = unit = label = counters = error = statistic = ""
    repetitions = characters = 0
    next
}
/^ *"[a-z_A-Z0-9]+": / {
    key = $0; sub(/^ *"/, "", key); sub(/".*/, "", key)
    value = $0; sub(/^[^:]*: */, "", value); sub(/,$/, "", value); gsub(/^"|"$/, "", value)
    if (key == "name") name = value
    else if (key == "real_time") real = value
    else if (key == "cpu_time") cpu = value
    else if (key == "time_unit") unit = value
    else if (key == "label") label = value
    else if (key == "error_message") error = value
    else if (key == "aggregate_name") statistic = value
    else if (key == "repetitions") repetitions = value + 0
    else if (!(key in known)) counters = counters sprintf("%s=%s ", key, human(value))
    if (key == "characters") characters = value + 0
    next
}
/^ *\}/ {
    if (name == "") next
    # Of repeated runs only the mean: the repetitions, median, deviation clutter the table.
    if (repetitions > 1 && statistic != "mean") next
    if (error != "") { printf "%-58s  ERROR: %s\n", name, error; next }
    printf "%-58s %11s %-2s %11s %-2s  %-14s %s\n", name, plain(real), unit, plain(cpu), unit,
           label, counters
    key = name; sub(/_mean$/, "", key)
    seconds[key] = cpu * scale[unit]
    order[++count] = key
    if (characters > 0) crowd[key] = characters
    name = ""
}
BEGIN { scale["ns"] = 1e-9; scale["us"] = 1e-6; scale["ms"] = 1e-3; scale["s"] = 1 }
# A pair is a benchmark with "/ours" (or the layer build) and its raw twin of the same name.
function twin(key,    other) {
    other = key
    if (sub(/\/ours/, "/raw", other) || sub(/^BM_LayerBuild/, "BM_RawBuild", other)) return other
    return ""
}
END {
    printed = 0
    for (i = 1; i <= count; ++i) {
        key = order[i]; other = twin(key)
        if (other == "" || !(other in seconds) || seconds[other] <= 0) continue
        if (!printed++) printf "\n%-58s %s\n", "side by side (CPU)", "ours / raw"
        printf "%-58s %.3f\n", key " / " other, seconds[key] / seconds[other]
    }
    # Crowds: within each family (the name up to its first "/") the run with the fewest
    # characters is the base.
    for (key in crowd) {
        family = key; sub(/\/.*/, "", family)
        if (!(family in smallest) || crowd[key] < crowd[smallest[family]]) smallest[family] = key
    }
    for (i = 1; i <= count; ++i) {
        key = order[i]
        if (!(key in crowd)) continue
        family = key; sub(/\/.*/, "", family)
        base = smallest[family]
        if (crowd[key] <= crowd[base] || seconds[base] <= 0) continue
        if (!crowded++) printf "\n%-58s %s\n", "a character in a crowd (CPU per character)", "/ fewest"
        printf "%-58s %.3f\n", key " / " base, (seconds[key] / crowd[key]) / (seconds[base] / crowd[base])
    }
}
' "$json_dir"/*.json

exit "$status"
