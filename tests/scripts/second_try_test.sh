#!/usr/bin/env bash
# scripts/second-try.sh on two CTest logs: one with three tests that
# passed only on their second run (one with a name past the dots' column)
# beside a test that failed twice and one that timed out twice; one where
# a test's own output imitates a result line. Fails on any other list.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
script="$here/../../scripts/second-try.sh"
expected=$'Suite.Flaky_Two/1\nflaky.one\nVeryLongSuiteNameForTestingTheColumns.AndAnEvenLongerTestNameThatGoesOnAndOnPastTheDots'
got=$("$script" "$here/second-try-repeats.log")
if [ "$got" != "$expected" ]; then
  printf 'repeats: expected\n%s\ngot\n%s\n' "$expected" "$got"
  exit 1
fi
got=$("$script" "$here/second-try-none.log")
if [ -n "$got" ]; then
  printf 'none: expected nothing, got\n%s\n' "$got"
  exit 1
fi
echo ok
