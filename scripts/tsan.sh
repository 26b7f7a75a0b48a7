#!/usr/bin/env bash
# Every test program that starts threads of ours (the link threads against a
# simulated drive, the queue and thread classes below them, the one-job
# thread) under ThreadSanitizer in build-tsan/ (slow: not part of
# ./test.sh). Each program runs whole, in one process. Exit 1 on any
# ThreadSanitizer report or failed test; the logs stay in
# build-tsan/tsan-logs/. scripts/tsan.supp only silences what system
# libraries do among their own threads, never a frame of ours.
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

run_one() {
  local name=$1 prog filter
  prog=$(find build-tsan/tests -type f -executable -name "$name" | head -1)
  filter=$(skipped_cases "$name")
  set +e
  if [ -z "$prog" ]; then
    echo "no program $name in build-tsan/tests" > "build-tsan/tsan-logs/$name.log"
    echo 127 > "build-tsan/tsan-logs/$name.rc"
  else
    # shellcheck disable=SC2086
    $NORANDOM "$prog" $filter > "build-tsan/tsan-logs/$name.log" 2>&1
    echo $? > "build-tsan/tsan-logs/$name.rc"
  fi
  set -e
}
export -f run_one
# The programs with the most cases start first: the longest one (over half
# an hour under the sanitizer) would otherwise start last, by name, and run
# alone beside idle slots.
by_cases() {
  local name prog count
  for name in "$@"; do
    prog=$(find build-tsan/tests -type f -executable -name "$name" | head -1)
    count=0
    if [ -n "$prog" ]; then
      # shellcheck disable=SC2086
      count=$($NORANDOM "$prog" --gtest_list_tests 2> /dev/null | grep -c '^  ' || true)
    fi
    printf '%s %s\n' "${count:-0}" "$name"
  done | sort -k1,1nr -k2,2 | cut -d' ' -f2
}
by_cases "${programs[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'

rc=0
for name in "${programs[@]}"; do
  log=$logs/$name.log
  code=$(cat "$logs/$name.rc" 2> /dev/null || echo none)
  if [ "$code" = 0 ] && ! grep -q -E 'WARNING: ThreadSanitizer|^\[  FAILED  \]' "$log"; then
    printf '%-28s ok\n' "$name"
  else
    printf '%-28s FAILED (exit %s, %s)\n' "$name" "$code" "$log"
    grep -E -m3 -A12 'WARNING: ThreadSanitizer|^\[  FAILED  \]' "$log" | sed 's/^/    /' || true
    rc=1
  fi
done
exit $rc
