#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/targets/ with clang into build-fuzz/,
# the tree ./fuzz.sh runs them from, installing clang and its fuzzer runtime
# first where they are missing. ./test.sh builds them as well, without
# running them: clang refuses code the suite's compiler takes, and then no
# fuzzer can be built at all. The compile cache keeps a build after a small
# change short. Extra arguments are the targets (default: fuzz_all);
# FVS_JOBS sets the parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."

# clang and libFuzzer: only the fuzz tree needs them.
missing=()
for p in clang libclang-rt-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "fuzz-build: missing packages (${missing[*]}) and no sudo; run as root." >&2
      exit 1
    fi
    SUDO=sudo
  fi
  echo "fuzz-build: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The test libraries stay configured: a target may link the simulated drive.
if [ ! -f build-fuzz/build.ninja ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFVS_FUZZ=ON > /dev/null
fi
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_all)
cmake --build build-fuzz --parallel "${FVS_JOBS:-$(nproc)}" --target "${targets[@]}"
