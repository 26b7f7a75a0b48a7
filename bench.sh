#!/usr/bin/env bash
# Builds the benchmarks of bench/ (Google Benchmark) into build-bench/ and
# runs them, one table per benchmark program. Arguments go to every
# program (for example --benchmark_filter=Container).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
if ! dpkg-query -W -f='${Status}' libbenchmark-dev 2>/dev/null | grep -q "install ok installed"; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "bench: installing libbenchmark-dev"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends libbenchmark-dev >/dev/null
fi
if [ ! -f build-bench/build.ninja ]; then
  cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DFVS_BENCH=ON -DFVS_BUILD_TESTS=OFF -DFVS_WERROR=ON > /dev/null
fi
cmake --build build-bench --parallel "${FVS_JOBS:-$(nproc)}" --target fvs_benchmarks
for b in build-bench/bench/bench_*; do
  [ -x "$b" ] || continue
  [ "$(basename "$b")" = bench_process ] && continue
  echo "== $(basename "$b")"
  "$b" "$@"
done
# The whole program against the simulated drive: one table of figures, each
# beside a floor measured in the same run. FVS_BENCH_SECONDS sets the time
# of each CPU measurement (default 20).
echo "== bench_process"
build-bench/bench/bench_process "${FVS_BENCH_SECONDS:-20}"
