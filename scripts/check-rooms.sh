#!/usr/bin/env bash
# Room rules of the tree that the compiler does not check: the shared page
# pattern (pages/) speaks no line, the oscilloscope (scope/) reaches the
# lines only through its hooks, and a line's units live in its own folder.
# Usage: scripts/check-rooms.sh [tree]   (exit 1 and the offending lines)
set -u
cd "${1:-$(dirname "$0")/..}" || exit 2
bad=0
report() {
  [ -z "$2" ] && return
  printf '%s\n%s\n' "$1" "$2"
  bad=1
}
report "pages/ names a line (the line supplies its differences through its record):" \
  "$(grep -rnE 'VC1|VC2|AFE|Vc1|Vc2|Afe|vc1/|vc2/|afe/' pages/)"
report "scope/ includes a line's header (the lines reach the oscilloscope through its hooks):" \
  "$(grep -rnE '#include "(vc1|vc2|afe)/' scope/)"
report "a unit of another line under vc2/:" "$(find vc2 -iname 'afe*' -o -iname 'vc1*')"
report "a unit of another line under vc1/:" "$(find vc1 -iname 'afe*' -o -iname 'vc2*')"
report "a unit of another line under afe/:" "$(find afe -iname 'vc1*' -o -iname 'vc2*')"
exit $bad
