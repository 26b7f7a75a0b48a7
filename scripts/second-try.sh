#!/usr/bin/env bash
# Lists, one a line, the tests of a CTest log (ctest --repeat until-pass:N)
# that failed and then passed on a later run: they pass only because CTest
# runs a failed test again, so they are flaky and to be mended. Prints
# nothing when every test passed at its first run.
# Usage: scripts/second-try.sh ctest.log
set -euo pipefail
awk '
  # A result line: "[n/m ]Test #k: name ....   Passed" or "...***Failed".
  match($0, /^ *([0-9]+\/[0-9]+ +)?Test +#[0-9]+: /) {
    rest = substr($0, RSTART + RLENGTH)
    split(rest, parts, " ")
    name = parts[1]
    if (rest ~ /[ .]Passed +[0-9.]+ sec/) {
      passed[name] = 1
    } else if (rest ~ /\*\*\*|Not Run/) {
      if (!(name in failed)) order[++n] = name
      failed[name] = 1
    }
  }
  END {
    for (i = 1; i <= n; ++i)
      if (order[i] in passed) print order[i]
  }
' "$1"
