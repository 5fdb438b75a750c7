#!/usr/bin/env bash
# Runs every fuzz target side by side for SECONDS each: the corpus grows in BUILD/corpus/,
# seeded from the shipped assets, fuzz/seeds/ and the seeds written into BUILD/seeds/;
# crashes land in BUILD/artifacts/. Fails on any finding.
# Usage: fuzz/run.sh BUILD SECONDS (a target's own flags come last and win)
set -euo pipefail
build=$1
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
assets=$here/../assets
seeds=$here/seeds
targets=(level_loader asset_readers preferences_store rich_text player_name notifications saved_records)

for name in "${targets[@]}"; do mkdir -p "$build/corpus/$name"; done
mkdir -p "$build/seeds/store" "$build/artifacts"
"$build/fuzz/make_store_seeds" "$build/seeds/store"
"$here/write_name_seeds.sh" "$build/seeds/player_name"
"$here/write_notification_seeds.sh" "$build/seeds/notifications"
mkdir -p "$build/seeds/saved_records"
printf '%s' '{"ID":"level_01","IsHunterPassed":false,"IsSurvivorPassed":true}' \
  >"$build/seeds/saved_records/level.json"
printf '%s' '{"ID":"chapter_1","IsUnlocked":true}' >"$build/seeds/saved_records/chapter.json"
printf '%s' '{"ID":"level_02","IsHunterPassed":true,"IsSurvivorPassed":false}' \
  >"$build/seeds/saved_records/another_id.json"

run() {
  local name=$1
  shift
  "$build/fuzz/fuzz_$name" "$build/corpus/$name" -max_total_time="$seconds" \
    -timeout=10 -rss_limit_mb=2048 -max_len=262144 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$name-" "$@" >"$build/$name.log" 2>&1
}

pids=()
run level_loader "$assets/levels" &
pids+=($!)
run asset_readers "$assets" "$assets/levels" &
pids+=($!)
run preferences_store "$build/seeds/store" -close_fd_mask=3 &
pids+=($!)
# Labels and names are short: long pastes fit well inside these.
run rich_text "$seeds/rich_text" -max_len=65536 &
pids+=($!)
run player_name "$build/seeds/player_name" -max_len=4096 &
pids+=($!)
run notifications "$build/seeds/notifications" -max_len=65536 &
pids+=($!)
run saved_records "$build/seeds/saved_records" -max_len=4096 -close_fd_mask=3 &
pids+=($!)

failed=0
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || failed=1
done
for name in "${targets[@]}"; do
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$build/$name.log" | grep -o '[0-9]*$' || echo "?")
  echo "fuzz_$name: $runs executions in ${seconds}s (log: $build/$name.log)"
done
if [ "$failed" -ne 0 ] || compgen -G "$build/artifacts/*" >/dev/null; then
  echo "fuzz: findings in $build/artifacts/ (see the logs)"
  exit 1
fi
echo "fuzz: no crash, hang or sanitizer report"
