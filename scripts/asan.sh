#!/usr/bin/env bash
# Every test program under AddressSanitizer and UndefinedBehaviorSanitizer
# in build-asan/ (slow: not part of ./test.sh, whose sanitizer pass covers
# only the link and scope suites). Each program runs whole, in one process,
# so that a leak or a fault one test leaves behind for the next is seen as
# well; the programs that also run against drives knowing only the given
# bus keys run a second time that way. Then the fuzz inputs are replayed.
#
# Undefined behaviour stops the program (-fno-sanitize-recover=undefined).
# Leaks inside system libraries (fontconfig's caches) are suppressed by
# scripts/lsan.supp; leaks of our own code are not. Exit 1 on any report or
# failed test; the logs stay in build-asan/asan-logs/.
#
# FVS_JOBS: build jobs and programs run at once (default 4). Extra
# arguments: test program names to run (default: all).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${FVS_JOBS:-4}
scripts/install-deps.sh
if [ ! -f build-asan/build.ninja ]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFVS_ASAN=ON > /dev/null
fi
# Named programs: only they are built (their names are their targets).
if [ $# -gt 0 ]; then
  cmake --build build-asan --parallel "$jobs" --target "$@"
else
  cmake --build build-asan --parallel "$jobs"
fi

export QT_QPA_PLATFORM=offscreen
export FVS_TEST_TMP=$PWD/build-asan/testtmp
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
logs=build-asan/asan-logs
rm -rf "$logs"
mkdir -p "$logs" "$FVS_TEST_TMP"

# The programs: every test_* the build made, and the known-keys runs.
known_keys=" test_vc2_pages test_links_eth test_links_usb test_links_ethforms "
runs=()
while IFS= read -r p; do
  name=$(basename "$p")
  if [ $# -gt 0 ] && [[ " $* " != *" $name "* ]]; then continue; fi
  runs+=("$p")
  [[ "$known_keys" == *" $name "* ]] && runs+=("$p:known_keys")
done < <(find build-asan/tests -type f -executable -name 'test_*' | sort)

run_one() {
  local run=$1 prog=${1%%:*} log
  log=build-asan/asan-logs/$(basename "$prog")${1#"$prog"}.log
  log=${log//:/.}
  set +e
  if [[ "$run" == *:known_keys ]]; then
    FVS_SIM_KNOWN_KEYS=1 "$prog" > "$log" 2>&1
  else
    "$prog" > "$log" 2>&1
  fi
  echo $? > "$log.rc"
  set -e
}
export -f run_one
printf '%s\n' "${runs[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'

rc=0
pattern='ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|^\[  FAILED  \]'
for run in "${runs[@]}"; do
  prog=${run%%:*}
  log=$logs/$(basename "$prog")${run#"$prog"}.log
  log=${log//:/.}
  code=$(cat "$log.rc")
  if [ "$code" = 0 ] && ! grep -q -E "$pattern" "$log"; then
    printf '%-40s ok\n' "$(basename "$log" .log)"
  else
    printf '%-40s FAILED (exit %s, %s)\n' "$(basename "$log" .log)" "$code" "$log"
    grep -E -m5 -A4 "$pattern|SUMMARY" "$log" | sed 's/^/    /' || true
    rc=1
  fi
done

if [ $# -eq 0 ]; then
  echo "== fuzz inputs replayed"
  (cd build-asan && ctest -L fuzz --parallel "$jobs" --timeout 300 --output-on-failure > "$PWD/asan-logs/fuzz.log" 2>&1) ||
    { grep -E 'Failed|\*\*\*|tests passed' "$logs/fuzz.log"; rc=1; }
  tail -n 3 "$logs/fuzz.log"
fi
exit $rc
