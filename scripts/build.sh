#!/usr/bin/env bash
# Configures (once) and builds into build/. Extra arguments go to cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${FVS_BUILD_DIR:-build}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  # CMake's code model, which the rooms check reads (scripts/check-rooms.sh).
  mkdir -p "$BUILD_DIR/.cmake/api/v1/query" && : >"$BUILD_DIR/.cmake/api/v1/query/codemodel-v2"
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${FVS_BUILD_TYPE:-RelWithDebInfo} "$@"
elif [ $# -gt 0 ]; then
  # Options given to a tree configured before still take effect.
  cmake -S . -B "$BUILD_DIR" "$@" > /dev/null
fi
cmake --build "$BUILD_DIR" --parallel "${FVS_JOBS:-$(nproc)}"
