#!/usr/bin/env bash
# Room rules of the tree that the compiler does not check.
# - A line (vc1/, vc2/, afe/) includes only itself and the shared rooms.
# - A shared room includes no line, and no room above it: each room has a
#   rank (platform and the generated names at the bottom, the program's
#   start-up wiring at the top) and includes only rooms of its rank or below.
# - The shared page pattern (pages/) names no line, not even in a comment:
#   the line supplies its differences through its record. (A drive's
#   EtherCAT state SAFEOP is no line's name.)
# - A line's units live in its own folder.
# A top-level folder with sources that the rank table does not know fails
# too, so a new room is placed on purpose.
# Usage: scripts/check-rooms.sh [tree]   (exit 1 and the offending lines)
set -u
cd "${1:-$(dirname "$0")/..}" || exit 2
bad=0
report() {
  [ -z "$2" ] && return
  printf '%s\n%s\n' "$1" "$2"
  bad=1
}

# Rank of each room. tests/, bench/, fuzz/ and tools/ stand outside the
# program and may include any room.
declare -A rank=(
  [platform]=0 [dict]=0
  [core]=1
  [links]=2
  [pages]=3 [scope]=3
  [print]=4 [commissioning]=4 [flash]=4
  [cam]=5
  [vc1]=6 [vc2]=6 [afe]=6
  [app]=7
)
free_rooms=" tests bench fuzz tools cmake scripts contrib data build "
is_line() { [ "$1" = vc1 ] || [ "$1" = vc2 ] || [ "$1" = afe ]; }

unknown=""
for d in */; do
  d=${d%/}
  case "$free_rooms" in *" $d "*) continue ;; esac
  [[ $d == build* ]] && continue
  [ -n "${rank[$d]+x}" ] && continue
  if [ -n "$(find "$d" \( -name '*.h' -o -name '*.cpp' \) -print -quit)" ]; then
    unknown+="$d/"$'\n'
  fi
done
report "a room the rank table of scripts/check-rooms.sh does not place:" "${unknown%$'\n'}"

ranks=""
for room in "${!rank[@]}"; do ranks+="$room=${rank[$room]} "; done
dirs=()
for room in "${!rank[@]}"; do [ -d "$room" ] && dirs+=("$room"); done
hits=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' "${dirs[@]}" \
         --include='*.h' --include='*.cpp' 2>/dev/null |
       awk -v ranks="$ranks" '
         BEGIN { n = split(ranks, kv, " "); for (i = 1; i <= n; i++) { split(kv[i], p, "="); rk[p[1]] = p[2] } }
         {
           room = $0; sub(/\/.*/, "", room)
           t = $0; sub(/^[^:]*:[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*"/, "", t); sub(/\/.*/, "", t)
           if (t == room || !(t in rk)) next
           line = (t == "vc1" || t == "vc2" || t == "afe")
           if (line && rk[room] < rk["app"]) print "L\t" $0
           else if (!line && rk[t] > rk[room]) print "A\t" $0
         }')
report "a line's header included outside that line (a line includes only itself and the shared rooms; a shared room includes no line):" \
  "$(grep '^L' <<<"$hits" | cut -f2- | sort)"
report "a room includes a room above it:" "$(grep '^A' <<<"$hits" | cut -f2- | sort)"

report "pages/ names a line (the line supplies its differences through its record):" \
  "$(grep -rnE 'VC1|VC2|Vc1|Vc2|Afe|vc1/|vc2/|afe/|(^|[^A-Z])AFE' pages/ 2>/dev/null)"
report "a unit of another line under vc2/:" "$(find vc2 -iname 'afe*' -o -iname 'vc1*' 2>/dev/null)"
report "a unit of another line under vc1/:" "$(find vc1 -iname 'afe*' -o -iname 'vc2*' 2>/dev/null)"
report "a unit of another line under afe/:" "$(find afe -iname 'vc1*' -o -iname 'vc2*' 2>/dev/null)"
exit $bad
