#!/usr/bin/env bash
# Installs what is missing, builds, builds the fuzz targets with clang (not
# run; FVS_SKIP_FUZZ_BUILD=1 skips it), runs every test through CTest, then
# runs the link tests (drive replies parsed from the wire) and the replays
# of the fuzz inputs once more under AddressSanitizer. FVS_SKIP_ASAN=1
# skips that second pass. After each summary it names the tests that
# passed only on their second try (none on a quiet machine).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
# Warnings are errors here, so the build stays free of them.
scripts/build.sh -DFVS_WERROR=ON
export QT_QPA_PLATFORM=offscreen

rc=0
# The fuzz targets built with clang as ./fuzz.sh builds them, not run: clang
# refuses code the suite's compiler takes, and no fuzzer could run then.
# FVS_SKIP_FUZZ_BUILD=1 skips it.
if [ "${FVS_SKIP_FUZZ_BUILD:-0}" != "1" ]; then
  echo "== the fuzz targets under clang (built, not run)"
  if ! FVS_JOBS=${FVS_JOBS:-$(nproc)} scripts/fuzz-build.sh fuzz_all; then
    echo "== the fuzz targets do not build under clang"
    rc=1
  fi
fi

run_ctest() {
  local dir=$1; shift
  set +e
  # A failed test gets one more run: some tests wait for the link threads
  # and the simulated drives in real time, which a loaded machine can
  # outlast. A test that fails twice fails the run.
  (cd "$dir" && ctest --output-on-failure --parallel "${FVS_JOBS:-$(nproc)}" --timeout 300 --repeat until-pass:2 "$@" \
    > ctest.log 2>&1)
  local rc=$?
  set -e
  # Passed lines are many; show failures, output of failed tests and the summary.
  grep -v -E '(^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed|^ +Start +[0-9]+: )' "$dir/ctest.log" || true
  # A test that passed only on its second run is flaky: name each one, so
  # that it is seen and mended rather than hidden by the second try.
  local again
  again=$(scripts/second-try.sh "$dir/ctest.log")
  if [ -n "$again" ]; then
    echo "== tests that passed only on their second try ($dir):"
    printf '   %s\n' $again
  else
    echo "== tests that passed only on their second try ($dir): none"
  fi
  return $rc
}

run_ctest build "$@" || rc=$?

if [ "${FVS_SKIP_ASAN:-0}" != "1" ]; then
  echo "== link tests under AddressSanitizer"
  if [ ! -f build-asan/build.ninja ]; then
    # Line tables (-g1) are all a sanitizer report needs to name file and
    # line; full debug info only made this tree slower to compile and link.
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFVS_ASAN=ON -DFVS_WERROR=ON \
      -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 > /dev/null
  fi
  cmake --build build-asan --parallel "${FVS_JOBS:-$(nproc)}" \
    --target test_links_msg test_links_eth test_links_usb test_links_vc1 test_scope test_scope_files fuzz_replay_all
  run_ctest build-asan -L asan || rc=$?
fi
exit $rc
