#!/usr/bin/env bash
# Builds the benchmarks of bench/ (Google Benchmark) into build-bench/ and
# runs them, one table per benchmark program. Arguments go to every
# program (for example --benchmark_filter=Container).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
# Installs the Debian package $2 unless `$1` says it is there.
install_missing() {
  if eval "$1" >/dev/null 2>&1; then return; fi
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "bench: installing $2"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "$2" >/dev/null
}
install_missing "dpkg-query -W -f='\${Status}' libbenchmark-dev | grep -q 'install ok installed'" libbenchmark-dev
# The instruction rows run the program under callgrind.
install_missing "command -v valgrind" valgrind
# The whole-program rows also run under a virtual X server.
install_missing "command -v Xvfb" xvfb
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
# of each CPU measurement (default 20). Once without a display, once under
# a virtual X server, where every change that reaches the window system is
# a request to the server, as on a user's display.
echo "== bench_process (offscreen)"
QT_QPA_PLATFORM=offscreen build-bench/bench/bench_process "${FVS_BENCH_SECONDS:-20}"
# Instructions, a count the machine's load does not move: the program run
# under callgrind over each link, on the motor page and the Field Bus page
# (over USB, the VC1 serial line and the AFE's USB also the control-word
# page and its neighbours in its folder against drives whose words move, in
# their upper and in their low bits, and against one whose status word
# alone counts in its low bits: the control-word page's instructions beside
# each neighbour's; on the VC1 line also the Modbus folder's own page),
# beside the floor taken in the same run (the bare loop a tick of its
# timer, a bare exchange at the row's pace, as the floor process paces
# them): the user-interface thread's instructions are
# taken a frame tick (the frame's link timer's firings the span held), as
# the bare loop's a tick of its timer of the same interval; how many
# wake-ups carry them follows the scheduling. Each span is dumped on its own
# and split by thread through the functions they run.
# The program's instructions a second are taken at its frame's pace: under
# callgrind it runs many times slower and falls behind its timers by as
# much as the host leaves it, so each span's work and exchanges are scaled
# by the frame ticks due over the ticks it held.
# FVS_BENCH_INSTRUCTION_SECONDS sets each span (default 10).
cg=$(mktemp -d)
for only in usb eth vc1 afe; do
  echo "== bench_process under callgrind ($only)"
  FVS_BENCH_FIXED_FLOOR=1 FVS_BENCH_NO_SCOPE=1 FVS_BENCH_ONLY="$only" FVS_BENCH_BUS=Modbus FVS_BENCH_MOVING=1 \
    FVS_BENCH_PAGES="${FVS_BENCH_INSTRUCTION_PAGES:-Motor Data|Field Bus|words moving|status word alone}" \
    FVS_BENCH_CALLGRIND_OUT="$cg/cg.$only" QT_QPA_PLATFORM=offscreen \
    valgrind --tool=callgrind --callgrind-out-file="$cg/cg.$only" \
    build-bench/bench/bench_process "${FVS_BENCH_INSTRUCTION_SECONDS:-10}" 2>"$cg/log.$only" |
    grep -E "^(figure|instructions|wake-ups|CPU floor: bare)" || true
done
rm -rf "$cg"
n=90
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X$n" ] && break
  sleep 0.1
done
echo "== bench_process (Xvfb :$n)"
DISPLAY=":$n" QT_QPA_PLATFORM=xcb build-bench/bench/bench_process "${FVS_BENCH_SECONDS:-20}"
