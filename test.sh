#!/usr/bin/env bash
# Installs what is missing, builds and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
cd build
export QT_QPA_PLATFORM=offscreen
set +e
ctest --output-on-failure --parallel "${FVS_JOBS:-$(nproc)}" --timeout 300 "$@" > ctest.log 2>&1
rc=$?
set -e
# Passed lines are many; show failures, output of failed tests and the summary.
grep -v -E '(^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed|^ +Start +[0-9]+: )' ctest.log || true
exit $rc
