#!/usr/bin/env bash
# Every test program that runs a link thread against a simulated drive,
# under ThreadSanitizer in build-tsan/ (slow: not part of ./test.sh). Each
# program runs whole, in one process. Fails on any race report outside
# Qt's own threads (scripts/tsan.supp); the logs stay in build-tsan/tsan-logs/.
#
# FVS_JOBS: build jobs and programs run at once (default 4). Extra
# arguments: test program names to run (default: all below).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${FVS_JOBS:-4}
scripts/install-deps.sh
# The programs that link a simulated drive (tests/sim): their tests start
# the USB, Ethernet or serial link threads. Then the ones whose tests stand
# in for a link thread: the send queue and handlers, the thread and event
# classes the links run on, the USB, serial and UDP layers below them.
programs=(
  test_links_usb test_links_eth test_links_vc1 test_links_ethforms
  test_vc2_frame test_vc2_pages test_vc2_files_frame test_vc2_postest test_vc2_commissioning
  test_vc2_firstuse
  test_flash test_flash_vc1 test_flash_forms test_flash_forms_vc1
  test_scope test_scope_oscx test_scope_oscxpid test_scope_vc2frame
  test_sim_selftest test_sim_vc2
  test_links_msg test_platform_sys test_platform_io
)
[ $# -gt 0 ] && programs=("$@")

if [ ! -f build-tsan/build.ninja ]; then
  cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFVS_TSAN=ON > /dev/null
fi
cmake --build build-tsan --parallel "$jobs" --target "${programs[@]}"

export TSAN_OPTIONS="suppressions=$PWD/scripts/tsan.supp halt_on_error=0 exitcode=66 second_deadlock_stack=1"
export QT_QPA_PLATFORM=offscreen
export FVS_TEST_TMP=$PWD/build-tsan/testtmp
logs=build-tsan/tsan-logs
rm -rf "$logs"
mkdir -p "$logs" "$FVS_TEST_TMP"

run_one() {
  local name=$1 prog
  prog=$(find build-tsan/tests -type f -executable -name "$name" | head -1)
  set +e
  "$prog" > "build-tsan/tsan-logs/$name.log" 2>&1
  echo $? > "build-tsan/tsan-logs/$name.rc"
  set -e
}
export -f run_one
printf '%s\n' "${programs[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'

rc=0
for name in "${programs[@]}"; do
  log=$logs/$name.log
  code=$(cat "$logs/$name.rc")
  if [ "$code" = 0 ] && ! grep -q -E 'WARNING: ThreadSanitizer|^\[  FAILED  \]' "$log"; then
    printf '%-28s ok\n' "$name"
  else
    printf '%-28s FAILED (exit %s, %s)\n' "$name" "$code" "$log"
    grep -E -m3 -A12 'WARNING: ThreadSanitizer|^\[  FAILED  \]' "$log" | sed 's/^/    /' || true
    rc=1
  fi
done
exit $rc
