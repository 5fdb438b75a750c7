#!/usr/bin/env bash
# Soak: every level in both modes over many seeds, played by the autopilot in the sanitizer
# build. Fails on a crash, a sanitizer report (memory error, undefined behaviour, leak) or a
# run that does not reach the finish page within its play time plus a margin.
#
#   scripts/soak.sh [BUILD_DIR]   (SOAK_SEEDS, SOAK_MODE, SOAK_SKILLS, SOAK_JOBS override)
set -euo pipefail

build="${1:-build/soak}"
seeds="${SOAK_SEEDS:-200}"
mode="${SOAK_MODE:-both}"
read -r -a skills <<< "${SOAK_SKILLS:-0 1}"
jobs="${SOAK_JOBS:-$(nproc)}"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSHADEHOLD_SANITIZE=ON \
  -DSHADEHOLD_BUILD_TESTS=OFF -DSHADEHOLD_BUILD_BENCH=ON -DSHADEHOLD_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$build" -j "$jobs" --target shadehold shadehold_simulate

# The game's own executable once it carries the command, else the stand-alone one.
tool="$build/app/shadehold"
if ! "$tool" simulate --help 2>/dev/null | grep -q -- --summarize; then tool="$build/bench/simulation/shadehold_simulate"; fi

log="$build/soak"
mkdir -p "$log"
echo "soak: $tool, $mode mode, $seeds seeds, skills ${skills[*]}, $jobs jobs"
status=0
# halt_on_error keeps a memory error from being lost in a run that carries on.
ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:${ASAN_OPTIONS:-}" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}" \
  "$tool" simulate --all --mode "$mode" --runs "$seeds" --skill "${skills[@]}" --jobs "$jobs" \
  --json >"$log/runs.jsonl" 2>"$log/stderr.txt" || status=$?

"$tool" simulate --summarize "$log/runs.jsonl" --report "$log/report.html" || true
if grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error:" "$log/stderr.txt"; then
  echo "soak: sanitizer reports (see $log/stderr.txt):"
  grep -E "ERROR: (Address|Leak)Sanitizer|runtime error:" "$log/stderr.txt" | sort | uniq -c | head -20
  status=1
fi
if [ "$status" -ne 0 ]; then
  echo "soak: FAILED (exit $status); stuck or failed runs:"
  grep -vE "^\[" "$log/stderr.txt" | grep -E "stuck|crash|leak|exited|not available" | head -20 || true
  exit 1
fi
echo "soak: every run reached the finish page; records in $log/runs.jsonl, report $log/report.html"
