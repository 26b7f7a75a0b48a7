#!/usr/bin/env bash
# Room rules of the tree that the compiler does not check.
# - A line (vc1/, vc2/, afe/) includes only itself and the shared rooms.
# - A shared room includes no line, and no room above it: each room has a
#   rank (platform and the generated names at the bottom, the program's
#   start-up wiring at the top) and includes only rooms of its rank or below.
# - The same holds for the libraries each folder's CMakeLists.txt links, and
#   for an include in every spelling the compiler takes (quoted or angled,
#   from the root or relative to the including file).
# - The shared page pattern (pages/) names no line, not even in a comment:
#   the line supplies its differences through its record. (A drive's
#   EtherCAT state SAFEOP is no line's name.)
# - A line's units live in its own folder.
# A top-level folder with sources that the rank table does not know fails
# too, so a new room is placed on purpose.
# - Given a configured (Ninja) build tree of it, the same rules over what that
#   build really does, whatever the spelling in the sources: each target's
#   links (a variable, a generator expression, link_libraries()), the sources
#   it compiles (a target_sources of another room's file) and the headers the
#   compiler read for each object (an include folder with a bare name, an
#   include through a macro). Headers are known once the objects are built.
# Usage: scripts/check-rooms.sh [tree [build tree]]   (exit 1 and the
# offending lines)
set -u
cd "${1:-$(dirname "$0")/..}" || exit 2
build=""
if [ -n "${2:-}" ]; then
  build=$(cd "$2" 2>/dev/null && pwd -P) && [ -f "$build/build.ninja" ] ||
    { echo "check-rooms: $2 is no configured Ninja build tree" >&2; exit 2; }
fi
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

# The rank rule on one arrow per line of input: "<from room> <to room>\t<where>".
# A line's room reached from outside that line (save from app/) gives "L",
# a room above the one that reaches it "A".
judge() {
  awk -F '\t' -v ranks="$ranks" '
    BEGIN { n = split(ranks, kv, " "); for (i = 1; i <= n; i++) { split(kv[i], p, "="); rk[p[1]] = p[2] } }
    {
      split($1, ft, " "); room = ft[1]; t = ft[2]
      if (t == room || !(room in rk) || !(t in rk)) next
      line = (t == "vc1" || t == "vc2" || t == "afe")
      if (line && rk[room] < rk["app"]) print "L\t" $2
      else if (!line && rk[t] > rk[room]) print "A\t" $2
    }'
}

# Includes in every spelling the compiler takes: "room/x.h" and <room/x.h>
# from the tree's root, and a quoted name found beside the including file
# first ("../../vc2/x.h", "x.h"), as the compiler looks there before the
# include path.
include_arrows() {
  grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' "${dirs[@]}" \
       --include='*.h' --include='*.cpp' 2>/dev/null |
    awk -v list=<(find "${dirs[@]}" -type f \( -name '*.h' -o -name '*.cpp' \)) '
      function norm(p,   n, a, out, k, m) {
        n = split(p, a, "/"); m = 0
        for (k = 1; k <= n; k++) {
          if (a[k] == "" || a[k] == ".") continue
          if (a[k] == "..") { if (m > 0 && out[m] != "..") m--; else out[++m] = ".."; continue }
          out[++m] = a[k]
        }
        p = ""
        for (k = 1; k <= m; k++) p = p (k > 1 ? "/" : "") out[k]
        return p
      }
      BEGIN { while ((getline f <list) > 0) have[f] = 1 }
      {
        file = $0; sub(/:.*/, "", file)
        t = $0; sub(/^[^:]*:[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*/, "", t)
        quoted = (substr(t, 1, 1) == "\"")
        t = substr(t, 2)
        if (quoted) sub(/".*/, "", t); else sub(/>.*/, "", t)
        dir = file; if (!sub(/\/[^\/]*$/, "", dir)) dir = "."
        beside = norm(dir "/" t)
        if (quoted && (beside in have || t ~ /^\.\.?\//)) target = beside
        else target = norm(t)
        room = file; sub(/\/.*/, "", room)
        if (index(target, "/") == 0) next
        to = target; sub(/\/.*/, "", to)
        print room " " to "\t" $0
      }'
}

# Library links: each folder's CMakeLists.txt declares its libraries
# (fvs_library(name [DIR dir] DEPS ...), add_library, add_executable) and
# links them (DEPS, target_link_libraries). A library belongs to the room of
# its sources' folder; an arrow goes from the room of the library that links
# to the room of the library it links. Targets the tree does not declare
# (Qt, libusb, threads, the host tools' row parser) are outside the rule.
cmake_arrows() {
  local lists=()
  mapfile -t lists < <(find "${dirs[@]}" -name CMakeLists.txt)
  [ ${#lists[@]} -eq 0 ] && return
  awk '
    function roomof(dir, listdir,   r) {
      gsub(/\$\{CMAKE_CURRENT_SOURCE_DIR\}|\$\{CMAKE_CURRENT_LIST_DIR\}/, listdir, dir)
      gsub(/\$\{PROJECT_SOURCE_DIR\}|\$\{CMAKE_SOURCE_DIR\}/, "", dir)
      sub(/^\/+/, "", dir); r = dir; sub(/\/.*/, "", r)
      return r
    }
    # One call per record: the command, its file and line, its arguments.
    FNR == 1 { if (call != "") endcall(); listfile = FILENAME; listdir = FILENAME; sub(/\/[^\/]*$/, "", listdir) }
    function endcall(   n, a, k, name, dir, deps, mode) {
      n = split(args, a, /[[:space:]]+/)
      k = 1; while (k <= n && a[k] == "") k++
      name = a[k++]
      if (call == "fvs_library") {
        dir = listdir; mode = ""
        for (; k <= n; k++) {
          if (a[k] == "") continue
          if (a[k] == "DIR" || a[k] == "DEPS" || a[k] == "QT") { mode = a[k]; continue }
          if (mode == "DIR") dir = a[k]
          else if (mode == "DEPS") links[++nl] = name SUBSEP a[k] SUBSEP where
        }
        owner[name] = roomof(dir, listdir)
      } else if (call == "add_library" || call == "add_executable") {
        if (!(name in owner)) owner[name] = roomof(listdir, listdir)
      } else {
        if (!(name in user)) user[name] = roomof(listdir, listdir)
        for (; k <= n; k++)
          if (a[k] != "" && a[k] !~ /^(PUBLIC|PRIVATE|INTERFACE)$/) links[++nl] = name SUBSEP a[k] SUBSEP where
      }
      call = ""
    }
    {
      line = $0; sub(/#.*/, "", line)
      while (line != "") {
        if (call == "") {
          if (!match(line, /(^|[^A-Za-z0-9_])(fvs_library|add_library|add_executable|target_link_libraries)[[:space:]]*\(/)) break
          cmd = substr(line, RSTART, RLENGTH); sub(/^[^A-Za-z_]/, "", cmd); sub(/[[:space:]]*\($/, "", cmd)
          call = cmd; args = ""; where = listfile ":" FNR ": " cmd
          line = substr(line, RSTART + RLENGTH)
        }
        p = index(line, ")")
        if (p == 0) { args = args " " line; break }
        args = args " " substr(line, 1, p - 1); line = substr(line, p + 1)
        endcall()
      }
    }
    END {
      if (call != "") endcall()
      for (i = 1; i <= nl; i++) {
        split(links[i], f, SUBSEP)
        from = (f[1] in owner) ? owner[f[1]] : user[f[1]]
        if (!(f[2] in owner) || from == "") continue
        print from " " owner[f[2]] "\t" f[3] "(" f[1] " links " f[2] ")"
      }
    }' "${lists[@]}"
}

# The build's own graph (build.ninja and the compiler's dependency records
# that ninja keeps): an arrow from the room of the folder that declares a
# target to the room of each library, object and output it links or waits
# for, and to the room of each source it compiles; and from each source's
# room to the room of each header its object read. Paths under the build
# tree belong to the room of the folder that declared them; paths outside
# the source tree (the system's) are outside the rule.
graph_arrows() {
  [ -z "$build" ] && return
  local tree
  tree=$(pwd -P)
  { cat "$build/build.ninja"; echo "#deps"; ninja -C "$build" -t deps 2>/dev/null; } |
    awk -v tree="$tree" -v build="$build" '
      function norm(p,   n, a, out, k, m) {
        n = split(p, a, "/"); m = 0
        for (k = 1; k <= n; k++) {
          if (a[k] == "" || a[k] == ".") continue
          if (a[k] == "..") { if (m > 0) m--; continue }
          out[++m] = a[k]
        }
        p = ""
        for (k = 1; k <= m; k++) p = p "/" out[k]
        return p
      }
      # A path as the build writes it, made relative to the source tree
      # ("" when it is outside), and its room.
      function rel(p) {
        if (substr(p, 1, 1) != "/") p = build "/" p
        p = norm(p)
        if (index(p, tree "/") != 1) return ""
        return substr(p, length(tree) + 2)
      }
      function roomof(p) { sub(/\/.*/, "", p); return p }
      # Where a build output was declared: its path under the build tree.
      function declared(out) {
        if (substr(out, 1, 1) == "/") { if (index(out, build "/") != 1) return ""; out = substr(out, length(build) + 2) }
        return roomof(out)
      }
      $0 == "#deps" { deps = 1; next }
      !deps && /^build / {
        line = substr($0, 7)
        gsub(/\$ /, "\001", line)
        colon = index(line, ": ")
        out = substr(line, 1, colon - 1); sub(/ .*/, "", out)
        n = split(substr(line, colon + 2), w, " ")
        rule = w[1]
        if (rule ~ /^(CXX|C)_COMPILER__/) {
          src[out] = rel(w[2])
          if (src[out] != "") print declared(out) " " roomof(src[out]) "\t" out " compiles " src[out]
        } else if (rule ~ /_(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)_LINKER__/) {
          from = declared(out)
          for (k = 2; k <= n; k++) {
            if (w[k] == "|" || w[k] == "||") continue
            to = declared(w[k])
            if (to == "") { r = rel(w[k]); if (r != "") to = roomof(r) }
            if (to != "") print from " " to "\t" out " links " w[k]
          }
        }
        next
      }
      deps && /^[^ ].*: #deps/ { obj = $0; sub(/: #deps.*/, "", obj); from = (obj in src) ? src[obj] : ""; next }
      deps && /^    / && from != "" {
        h = $0; sub(/^ +/, "", h); r = rel(h)
        if (r != "" && r != from) print roomof(from) " " roomof(r) "\t" from " includes " r
      }'
}

# The verdicts sorted, then split by kind (in the shell: each process
# started counts on a loaded machine).
line_hits="" above_hits=""
while IFS=$'\t' read -r kind where; do
  case $kind in
    L) line_hits+="$where"$'\n' ;;
    A) above_hits+="$where"$'\n' ;;
  esac
done < <({ include_arrows; cmake_arrows; graph_arrows; } | judge | sort -u)
report "a line's header included or library linked outside that line (a line includes and links only itself and the shared rooms; a shared room neither includes nor links a line):" \
  "${line_hits%$'\n'}"
report "a room includes or links a room above it:" "${above_hits%$'\n'}"

report "pages/ names a line (the line supplies its differences through its record):" \
  "$(grep -rnE 'VC1|VC2|Vc1|Vc2|Afe|vc1/|vc2/|afe/|(^|[^A-Z])AFE' pages/ 2>/dev/null)"
strays=$(find vc2 vc1 afe -iname 'afe*' -o -iname 'vc1*' -o -iname 'vc2*' 2>/dev/null)
for line in vc2 vc1 afe; do
  report "a unit of another line under $line/:" \
    "$(while read -r f; do name=${f##*/}; [[ $f == $line/* && ${name,,} != "$line"* ]] && echo "$f"; done <<<"$strays")"
done
exit $bad
