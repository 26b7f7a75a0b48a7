#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/targets/ with clang into build-fuzz/
# and runs each for the given seconds (default 60), several at once (at
# most half the cores; FVS_FUZZ_JOBS overrides). Prints executions and new
# coverage per target. A crash, a broken invariant, a leak or a time-out
# leaves its input under fuzz/crashes/<name>/ and makes the exit non-zero.
# Extra arguments are target names to run (default: all).
#
# The working corpus grows in build-fuzz/corpus/<name>/ across runs; the
# committed seeds in fuzz/seeds/<name>/ are only read.
set -euo pipefail
cd "$(dirname "$0")"
seconds=${1:-60}
shift || true

scripts/install-deps.sh
cores=$(nproc)
jobs=${FVS_FUZZ_JOBS:-$(( cores / 2 > 0 ? cores / 2 : 1 ))}
# clang and libFuzzer are installed there where missing.
FVS_JOBS=$jobs scripts/fuzz-build.sh fuzz_all

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for t in fuzz/targets/*.cpp; do names+=("$(basename "$t" .cpp)"); done
fi

mkdir -p build-fuzz/logs
run_one() {
  local name=$1 seconds=$2
  # Absolute paths: some readers change the current folder.
  local corpus=$PWD/build-fuzz/corpus/$name crashes=$PWD/fuzz/crashes/$name
  mkdir -p "$corpus" "$crashes" "fuzz/seeds/$name"
  # The marker tells which crash files this run left.
  touch "build-fuzz/logs/$name.start"
  set +e
  ASAN_OPTIONS=abort_on_error=0:detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "build-fuzz/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$crashes/" "$corpus" "$PWD/fuzz/seeds/$name" \
    > "build-fuzz/logs/$name.log" 2>&1
  echo $? > "build-fuzz/logs/$name.rc"
  set -e
}
export -f run_one

echo "fuzz: ${#names[@]} targets, ${seconds} s each, $jobs at once (logs in build-fuzz/logs/)"
printf '%s\n' "${names[@]}" | xargs -P "$jobs" -I{} bash -c "run_one {} $seconds"

# Summary: executions, coverage (edges) at start, at the end and gained,
# corpus size.
rc=0
printf '%-22s %12s %10s %10s %6s %8s  %s\n' target execs cov-start cov-end new corpus result
for name in "${names[@]}"; do
  log=build-fuzz/logs/$name.log
  execs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | awk '{print $2}' | tail -1 || true)
  start=$(grep -m1 -o 'INITED cov: [0-9]*' "$log" | awk '{print $3}' || true)
  end=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | awk '{print $2}' || true)
  corpus=$(ls "build-fuzz/corpus/$name" 2>/dev/null | wc -l || true)
  code=$(cat "build-fuzz/logs/$name.rc" 2>/dev/null || echo "?")
  new=$(find "fuzz/crashes/$name" -type f -newer "build-fuzz/logs/$name.start" 2>/dev/null)
  result=ok
  if [ "$code" != 0 ] || [ -n "$new" ]; then
    result="FAILED (exit $code) ${new:-see $log}"
    rc=1
  fi
  gained="?"
  [ -n "$start" ] && [ -n "$end" ] && gained=$(( end - start ))
  printf '%-22s %12s %10s %10s %6s %8s  %s\n' "$name" "${execs:-?}" "${start:-?}" "${end:-?}" "$gained" "$corpus" "$result"
done
if [ $rc -ne 0 ]; then
  echo "fuzz: failures; the inputs are kept under fuzz/crashes/ (replayed by ./test.sh)"
  grep -h -A3 -E '^(==[0-9]+==ERROR|broken invariant|.*runtime error)' build-fuzz/logs/*.log | head -40 || true
fi
exit $rc
