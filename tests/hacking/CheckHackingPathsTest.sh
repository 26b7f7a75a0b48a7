#!/usr/bin/env bash
# The paths check on two small trees: paths that HACKING.md and the sources'
# comments name (with an extension added, a folder, a glob) pass, while
# strings and words such as "I/O" are not paths; a comment naming a file
# the tree does not have fails with its file and line.
set -u
check="$1/scripts/check-hacking-paths.sh"
trees="$1/tests/hacking"
fail=0

out=$(bash "$check" "$trees/sound")
rc=$?
if [ $rc -ne 0 ]; then printf 'sound: exit %s, expected 0\n%s\n' "$rc" "$out"; fail=1; fi

out=$(bash "$check" "$trees/stale")
rc=$?
if [ $rc -ne 1 ]; then echo "stale: exit $rc, expected 1"; fail=1; fi
for want in 'vc2/main/Frame.h:9: vc2/main/logic/Geometry.h' 'vc2/main/Frame.h:11: pages/UnitDecl.h'; do
  grep -qF -- "$want" <<<"$out" || { printf 'stale: no line with %s\n%s\n' "$want" "$out"; fail=1; }
done
if grep -qE 'Missing|Frame\.cpp:' <<<"$out"; then printf 'stale: a string or a sound file reported\n%s\n' "$out"; fail=1; fi
exit $fail
