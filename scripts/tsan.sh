#!/usr/bin/env bash
# Every test program that starts threads of ours (the link threads against a
# simulated drive, the queue and thread classes below them, the one-job
# thread) under ThreadSanitizer in build-tsan/ (slow: not part of
# ./test.sh). A program with many cases runs as several processes, each a
# disjoint shard of its cases (GoogleTest's GTEST_TOTAL_SHARDS and
# GTEST_SHARD_INDEX) run in sequence, so that the longest program no
# longer bounds the run; a small one runs whole, in one process. Exit 1 on
# any ThreadSanitizer report, failed test, failed shard or case that no
# shard ran; the logs, one per shard, stay in build-tsan/tsan-logs/.
# scripts/tsan.supp only silences what system libraries do among their own
# threads, never a frame of ours.
#
# The shards are sized from each program's time in the tree's last run
# (build-tsan/tsan-times), or from its case count in a tree where no
# program has run yet, and the longest start first.
#
# FVS_JOBS: build jobs and programs run at once (default 4). Extra
# arguments: test program names to run (default: all that the list below
# derives).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${FVS_JOBS:-4}
scripts/install-deps.sh
# Line tables only (-g1): the sanitizer's reports need no more than function
# names and lines, and full debug information makes each of the thousand
# compiles a fifth slower. Unoptimised: -O1 compiles half as slowly again.
# The standard library and GoogleTest headers precompiled once (FVS_PCH,
# cmake/Pch.cmake): reading them was a third of each compile. Given each
# time, so an older tree takes it too.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DCMAKE_C_FLAGS_DEBUG=-g1 -DFVS_TSAN=ON -DFVS_PCH=ON > /dev/null
# The compiler cache takes units that read a precompiled header only when
# told that the header's macros and build time may be trusted.
export CCACHE_SLOPPINESS=pch_defines,time_macros
# The programs, read from the build's own link lines (so a new test program
# joins without an edit here): every one that links the simulated drives
# (tests/sim), whose tests start the USB, Ethernet or serial link threads
# against them; and every one whose own test sources start a thread (the
# send queue and handlers, the thread and event classes the links run on,
# the USB, serial and UDP layers below them, the one-job thread, the link
# records shared across threads).
threaded_programs() {
  local exe inputs
  local -a sources
  ninja -C build-tsan -t targets all | sed -n 's|^\(tests/[^:]*/test_[a-z0-9_]*\): CXX_EXECUTABLE_LINKER.*|\1|p' |
    while read -r exe; do
      inputs=$(ninja -C build-tsan -t query "$exe")
      # The program's own test sources, from its object files.
      mapfile -t sources < <(sed -n 's|^ *\(tests/.*\)/CMakeFiles/[^/]*\.dir/\(.*\)\.o$|\1/\2|p' <<< "$inputs")
      if grep -q 'tests/sim/libfvs_simdrive\.a' <<< "$inputs" ||
        { [ ${#sources[@]} -gt 0 ] && grep -q -E 'std::(thread|jthread|async)|PrcsVx' "${sources[@]}"; }; then
        basename "$exe"
      fi
    done | sort -u
}
programs=()
if [ $# -gt 0 ]; then
  programs=("$@")
else
  mapfile -t programs < <(threaded_programs)
fi
cmake --build build-tsan --parallel "$jobs" --target "${programs[@]}"

export TSAN_OPTIONS="suppressions=$PWD/scripts/tsan.supp halt_on_error=0 exitcode=66 second_deadlock_stack=1"
export QT_QPA_PLATFORM=offscreen
export FVS_TEST_TMP=$PWD/build-tsan/testtmp
logs=build-tsan/tsan-logs
rm -rf "$logs"
mkdir -p "$logs" "$FVS_TEST_TMP"

# Address-space randomisation off for the programs: the sanitizer's fixed
# memory layout collides with the wide randomisation of newer kernels
# ("unexpected memory mapping").
norandom=()
if command -v setarch > /dev/null && setarch "$(uname -m)" -R true 2> /dev/null; then
  norandom=(setarch "$(uname -m)" -R)
fi
export NORANDOM="${norandom[*]}"

# Test cases left out under the sanitizer, each with why: cases that wait a
# fixed real time for another thread or process, which the sanitizer's
# slowdown (5-15 times) can outlast. Their figures hold in ./test.sh.
skipped_cases() {
  case $1 in
    # The drives' answers to a search are awaited a fixed time; slowed down,
    # an answer misses it, the page's drive list changes and is drawn again.
    test_vc2_frame) echo "--gtest_filter=-Vc2IdleTest.OverEthernetThePeriodicSearchForDrivesDrawsNothingWhenItFindsTheSameOnes" ;;
    # Writes are queued 50 and 30 ms apart, each to reach the drive (one
    # still waiting behind the one being sent takes the next one's value),
    # and the link's wakes are counted against its frames: slowed down
    # beside other programs, writes merge and the wakes outrun the count.
    test_links_vc1) echo "--gtest_filter=-Vc1Rest.QueuedWritesCostTheLinkOneWakeAFrameAndOneAReply" ;;
    # The link drop must show within 3 s; the exact log of control words
    # with the Profibus state page open depends on when the page takes the
    # drive's word, which the slowdown moves.
    test_vc2_fieldbus_frame)
      echo "--gtest_filter=-EcatFrameTest.TheStatePageShowsTheAlStatusTheDriveHoldsAndRedrawsAfterALinkDrop:PowerSequenceFrameTest.ProfibusWithItsStatePageShown"
      ;;
  esac
}
export -f skipped_cases

prog_of() {
  find build-tsan/tests -type f -executable -name "$1" | head -1
}
export -f prog_of

# One shard of a program: "name index count"; a count of 1 is the program
# whole, logged as name.log, else name.sINDEX.log.
shard_log() {
  if [ "$3" = 1 ]; then echo "build-tsan/tsan-logs/$1.log"; else echo "build-tsan/tsan-logs/$1.s$2.log"; fi
}
export -f shard_log
run_shard() {
  local name=$1 index=$2 count=$3 prog filter log
  prog=$(prog_of "$name")
  filter=$(skipped_cases "$name")
  log=$(shard_log "$name" "$index" "$count")
  set +e
  if [ -z "$prog" ]; then
    echo "no program $name in build-tsan/tests" > "$log"
    echo 127 > "$log.rc"
  else
    # shellcheck disable=SC2086
    GTEST_TOTAL_SHARDS=$count GTEST_SHARD_INDEX=$index $NORANDOM "$prog" $filter > "$log" 2>&1
    echo $? > "$log.rc"
  fi
  set -e
}
export -f run_shard

# Each program's cases (those the run keeps), and its weight: its time in
# milliseconds in the tree's last run; a program without one is weighed
# by its case count at the measured programs' time a case (a case a
# millisecond where none has run yet).
times=build-tsan/tsan-times
count_cases() {
  local prog n=0
  prog=$(prog_of "$1")
  if [ -n "$prog" ]; then
    # shellcheck disable=SC2046
    n=$($NORANDOM "$prog" $(skipped_cases "$1") --gtest_list_tests 2> /dev/null | grep -c '^  ' || true)
  fi
  echo "$1 ${n:-0}"
}
export -f count_cases
declare -A cases weight
# Listed at once: a program under the sanitizer takes seconds to start.
while read -r name n; do
  cases[$name]=$n
done < <(printf '%s\n' "${programs[@]}" | xargs -P "$jobs" -I{} bash -c 'count_cases {}')
measured_ms=0
measured_cases=0
for name in "${programs[@]}"; do
  ms=$(awk -v n="$name" '$1 == n { print $2 }' "$times" 2> /dev/null || true)
  if [ -n "$ms" ]; then
    weight[$name]=$ms
    measured_ms=$((measured_ms + ms))
    measured_cases=$((measured_cases + cases[$name]))
  fi
done
per_case=1
[ "$measured_cases" = 0 ] || per_case=$((measured_ms / measured_cases + 1))
total=0
for name in "${programs[@]}"; do
  [ -n "${weight[$name]:-}" ] || weight[$name]=$((cases[$name] * per_case))
  total=$((total + weight[$name]))
done
# A shard takes at most an eighth of what each of the run's slots has to
# do: the longest shard ends near the others, and the rest balance across
# the slots. Never more shards than cases. Weighed by case counts alone (no
# program has run in this tree), a shard holds at most 32 cases: a case of
# the program walks takes seconds where one of the page tests takes a
# tenth of that, and the walks (half of the whole run) would end alone.
per_shard=$(((total + 8 * jobs - 1) / (8 * jobs)))
if [ "$measured_cases" = 0 ] && [ "$per_shard" -gt 32 ]; then per_shard=32; fi
[ "$per_shard" -gt 0 ] || per_shard=1
declare -A shards
for name in "${programs[@]}"; do
  n=$(((weight[$name] + per_shard - 1) / per_shard))
  [ "$n" -le "${cases[$name]}" ] || n=${cases[$name]}
  [ "$n" -ge 1 ] || n=1
  shards[$name]=$n
done
processes=0
for name in "${programs[@]}"; do processes=$((processes + shards[$name])); done
echo "tsan: ${#programs[@]} programs in $processes processes, $jobs at once"

# The shards, the heaviest first.
for name in "${programs[@]}"; do
  for ((i = 0; i < shards[$name]; i++)); do
    printf '%s %s %s %s\n' $((weight[$name] / shards[$name])) "$name" "$i" "${shards[$name]}"
  done
done | sort -k1,1nr -k2,2 -k3,3n | cut -d' ' -f2- | xargs -P "$jobs" -L1 bash -c 'run_shard "$@"' _

rc=0
new_times=$(mktemp)
for name in "${programs[@]}"; do
  bad=()
  ran=0
  ms=0
  for ((i = 0; i < shards[$name]; i++)); do
    log=$(shard_log "$name" "$i" "${shards[$name]}")
    code=$(cat "$log.rc" 2> /dev/null || echo none)
    if [ "$code" != 0 ] || grep -q -E 'WARNING: ThreadSanitizer|^\[  FAILED  \]' "$log"; then
      bad+=("$log")
    fi
    # GoogleTest's closing line: "[==========] N tests from M test suites ran. (T ms total)".
    read -r n t < <(sed -n 's/^\[==========\] \([0-9]*\) tests\{0,1\} from .* ran\. (\([0-9]*\) ms total)$/\1 \2/p' "$log" | tail -1) || true
    ran=$((ran + ${n:-0}))
    ms=$((ms + ${t:-0}))
  done
  # A program all of whose cases ran keeps its time for the next run's shards.
  [ "$ran" != "${cases[$name]}" ] || [ "$ran" = 0 ] || printf '%s %s\n' "$name" "$ms" >> "$new_times"
  if [ ${#bad[@]} = 0 ] && [ "$ran" = "${cases[$name]}" ]; then
    printf '%-28s ok (%s cases, %s processes, %s s)\n' "$name" "$ran" "${shards[$name]}" $((ms / 1000))
  elif [ ${#bad[@]} = 0 ]; then
    printf '%-28s FAILED (%s of %s cases ran)\n' "$name" "$ran" "${cases[$name]}"
    rc=1
  else
    for log in "${bad[@]}"; do
      printf '%-28s FAILED (exit %s, %s)\n' "$name" "$(cat "$log.rc" 2> /dev/null || echo none)" "$log"
      grep -E -m3 -A12 'WARNING: ThreadSanitizer|^\[  FAILED  \]' "$log" | sed 's/^/    /' || true
    done
    rc=1
  fi
done
# The times of this run replace those of earlier runs.
{
  cat "$new_times"
  [ ! -f "$times" ] || awk 'NR == FNR { seen[$1] = 1; next } !($1 in seen)' "$new_times" "$times"
} | sort > "$times.new"
mv "$times.new" "$times"
rm -f "$new_times"
exit $rc
