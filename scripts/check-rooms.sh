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
# - A VC2 page (vc2/pages, vc2/fieldbus, vc2/machine) reaches the VC2 frame
#   through its page entries (vc2/main/Vc2PageFrame.h), never through the
#   frame's header VC2FrmMain.h: the frame's state and service record stay
#   its own. In every spelling (a path or a bare name, quoted or angled);
#   given a built tree, also through a macro or another header (what each
#   object read).
# - A shared room never asks which line it serves: no device type compared
#   with a line's code (a number or kDeviceVc1 ...) or switched on, no line
#   record compared by its address (&line == &kVc2PageLine), no read of a
#   line's global record (_VC1., _VC2., _AFE.). The line gives its
#   differences through its record. The files that may, and why, are listed
#   below (may_name_lines): the ones that define the records, the two
#   places that choose the line by design, and a line's own units kept in a
#   lower room, which read only their own line's record.
# - Inside a room split into folder libraries (links/, vc2/pages/), a folder includes
#   only itself and folders of a lower rank (the sub-rank table below), so
#   those libraries form no cycle.
# A top-level folder with sources that the rank table does not know fails
# too, so a new room is placed on purpose.
# - The same rules over what the build really does, whatever the spelling
#   in the sources, from CMake's code model of a configured tree (its file
#   API): each target's links (a variable, a generator expression,
#   link_libraries()) and the sources it compiles (a target_sources of
#   another room's file), each named by the CMakeLists line that made it. A
#   hand run with no build tree configures a throwaway tree for this (the
#   configure step only, some seconds); so does a build tree whose code
#   model is missing. Given a built (Ninja) tree, also the headers the
#   compiler read for each object (an include folder with a bare name, an
#   include through a macro): a hand run without a built tree judges every
#   include by its spelling only, which misses those two.
#   FVS_ROOMS_CMAKE_ARGS: more arguments for that configure.
# Usage: scripts/check-rooms.sh [tree [build tree]]   (exit 1 and the
# offending lines)
set -u
cd "${1:-$(dirname "$0")/..}" || exit 2
build=""
if [ -n "${2:-}" ]; then
  build=$(cd "$2" 2>/dev/null && pwd -P) && [ -f "$build/build.ninja" ] ||
    { echo "check-rooms: $2 is no configured Ninja build tree" >&2; exit 2; }
fi
scratch=$(mktemp -d) || exit 2
trap 'rm -rf "$scratch"' EXIT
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
# Folders of one room, each its own library. links/: the message layer,
# the transports on it (Ethernet also reads the USB reply gate), the
# product-line facade in the room's root, then the link windows.
# vc2/pages: the VC2 page pattern in the root, then the page families (the
# inputs pages use the control-word tables, the positioning pages both).
declare -A subrank=(
  [links/msg]=0 [links/usb]=1 [links/serial]=1 [links/eth]=2 [links]=3 [links/forms]=4
  [vc2/pages]=0 [vc2/pages/motor]=1 [vc2/pages/regulators]=1 [vc2/pages/alarms]=1 [vc2/pages/service]=1
  [vc2/pages/control]=1 [vc2/pages/io]=2 [vc2/pages/position]=3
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
for dir in "${!subrank[@]}"; do ranks+="sub:$dir=${subrank[$dir]} "; done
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
      else if (!line && (rk[t] > rk[room] || (room ~ /^sub:/ && rk[t] == rk[room]))) print "A\t" $2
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
        # Between folders of one room: their folder ranks.
        if (room == to) {
          fd = file; sub(/\/[^\/]*$/, "", fd); td = target; sub(/\/[^\/]*$/, "", td)
          if (fd != td) print "sub:" fd " sub:" td "\t" $0
        }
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

# The headers each object read, from the compiler's dependency records that
# ninja keeps in a built tree: an arrow from the room of each source to the
# room of each header its object read. Paths outside the source tree (the
# system's, the build tree's generated ones) are outside the rule.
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
      # ("" when it is outside).
      function rel(p) {
        if (substr(p, 1, 1) != "/") p = build "/" p
        p = norm(p)
        if (index(p, tree "/") != 1) return ""
        return substr(p, length(tree) + 2)
      }
      function roomof(p) { sub(/\/.*/, "", p); return p }
      $0 == "#deps" { deps = 1; next }
      !deps && /^build / {
        line = substr($0, 7)
        gsub(/\$ /, "\001", line)
        colon = index(line, ": ")
        out = substr(line, 1, colon - 1); sub(/ .*/, "", out)
        n = split(substr(line, colon + 2), w, " ")
        if (w[1] ~ /^(CXX|C)_COMPILER__/) src[out] = rel(w[2])
        next
      }
      deps && /^[^ ].*: #deps/ { obj = $0; sub(/: #deps.*/, "", obj); from = (obj in src) ? src[obj] : ""; next }
      deps && /^    / && from != "" {
        h = $0; sub(/^ +/, "", h); r = rel(h)
        if (r != "" && r != from) print roomof(from) " " roomof(r) "\t" from " includes " r
      }'
}

# CMake's code model of the tree (its file API, codemodel v2): the reply
# folder of the build tree given, or of a throwaway tree configured now.
# Nothing when the tree has no CMakeLists.txt of its own (the rules then
# read the CMakeLists texts alone) or does not configure (said on stderr).
code_model() {
  local reply
  if [ -n "$build" ]; then
    reply=$build/.cmake/api/v1/reply
    if compgen -G "$reply/index-*.json" >/dev/null; then
      echo "$reply"
      return
    fi
  fi
  [ -f CMakeLists.txt ] || return
  mkdir -p "$scratch/tree/.cmake/api/v1/query"
  : >"$scratch/tree/.cmake/api/v1/query/codemodel-v2"
  # shellcheck disable=SC2086  # the extra arguments are words
  if ! cmake -S . -B "$scratch/tree" -G Ninja ${FVS_ROOMS_CMAKE_ARGS:-} >"$scratch/configure.log" 2>&1; then
    echo "check-rooms: the tree does not configure; its CMakeLists are read as text only:" >&2
    tail -n 20 "$scratch/configure.log" >&2
    return
  fi
  echo "$scratch/tree/.cmake/api/v1/reply"
}

# From the code model: an arrow from the room of the folder that declares a
# target to the room of each target it depends on (a link, whatever its
# spelling), of each source it compiles and of each include folder it
# compiles with, each named by the CMakeLists line that made it:
# "<file>:<line>: <command>(<target> links <target>)".
# A dependency that another dependency of the same target brings along is
# that other one's, and is named there only.
model_arrows() {
  local reply=$1 index codemodel files=()
  index=$(find "$reply" -maxdepth 1 -name 'index-*.json' | sort | tail -n 1)
  [ -n "$index" ] || return
  codemodel=$(grep -o '"codemodel-v2-[^"]*\.json"' "$index" | head -n 1 | tr -d '"')
  [ -n "$codemodel" ] || return
  mapfile -t files < <(grep -o '"target-[^"]*\.json"' "$reply/$codemodel" | tr -d '"' | sort -u | sed "s|^|$reply/|")
  [ ${#files[@]} -eq 0 ] && return
  awk -v ranks="$ranks" -v tree="$(pwd)" -v treeP="$(pwd -P)" '
    BEGIN { n = split(ranks, kv, " "); for (i = 1; i <= n; i++) { split(kv[i], pr, "="); rk[pr[1]] = pr[2] } }
    # The reply files are written one member a line: each scalar is kept
    # under its path of keys and array indices, "sources/0/path".
    FNR == 1 { f = FILENAME; nt++; tf[nt] = f; top = 0; pending = "" }
    {
      line = $0; sub(/^[ \t]+/, "", line); sub(/[ \t]+$/, "", line); sub(/,$/, "", line)
      if (line == "") next
      if (line == "}" || line == "]") { top--; next }
      key = ""
      if (match(line, /^"[^"]*" :/)) {
        key = substr(line, 2, RLENGTH - 4); rest = substr(line, RLENGTH + 1); sub(/^[ \t]+/, "", rest)
      } else {
        rest = line
        if (pending != "") key = pending
        else if (top > 0 && kind[top] == "a") key = idx[top]++
      }
      pending = ""
      if (rest == "") { pending = key; next }
      if (rest == "{" || rest == "[") {
        top++; kind[top] = (rest == "{") ? "o" : "a"; idx[top] = 0
        path[top] = (top > 1 && path[top - 1] != "" ? path[top - 1] "/" : "") key
        next
      }
      if (rest == "{}" || rest == "[]") next
      if (rest ~ /^"/) { rest = substr(rest, 2); sub(/"$/, "", rest) }
      v[f, (path[top] != "" ? path[top] "/" : "") key] = rest
    }
    function roomof(p) { sub(/\/.*/, "", p); return p }
    # Where a backtrace node of target file t was made: the first of its
    # frames in a CMakeLists.txt of a room (not a function of cmake/).
    function where(t, node,   fi, file, last) {
      last = ""
      while (node != "") {
        fi = v[t, "backtraceGraph/nodes/" node "/file"]
        file = v[t, "backtraceGraph/files/" fi]
        if (file !~ /^\// && (roomof(file) in rk) && file ~ /\/CMakeLists\.txt$/)
          return file ":" v[t, "backtraceGraph/nodes/" node "/line"] ": " \
                 v[t, "backtraceGraph/commands/" v[t, "backtraceGraph/nodes/" node "/command"]]
        if (last == "") last = file
        node = v[t, "backtraceGraph/nodes/" node "/parent"]
      }
      return last
    }
    END {
      for (i = 1; i <= nt; i++) { t = tf[i]; byid[v[t, "id"]] = t }
      for (i = 1; i <= nt; i++) {
        t = tf[i]; room = roomof(v[t, "paths/source"])
        if (!(room in rk)) continue
        name = v[t, "name"]
        for (k = 0; (t, "dependencies/" k "/id") in v; k++) {
          d = v[t, "dependencies/" k "/id"]
          if (!(d in byid)) continue
          brought = 0
          for (e = 0; (t, "dependencies/" e "/id") in v && !brought; e++) {
            o = v[t, "dependencies/" e "/id"]
            if (o == d || !(o in byid)) continue
            for (m = 0; (byid[o], "dependencies/" m "/id") in v; m++)
              if (v[byid[o], "dependencies/" m "/id"] == d) { brought = 1; break }
          }
          if (brought) continue
          u = byid[d]
          print room " " roomof(v[u, "paths/source"]) "\t" where(t, v[t, "dependencies/" k "/backtrace"]) \
                "(" name " links " v[u, "name"] ")"
        }
        for (k = 0; (t, "sources/" k "/path") in v; k++) {
          sp = v[t, "sources/" k "/path"]
          if (sp ~ /^\// || v[t, "sources/" k "/isGenerated"] == "true") continue
          print room " " roomof(sp) "\t" where(t, v[t, "sources/" k "/backtrace"]) "(" name " compiles " sp ")"
        }
        # An include folder inside a room (the root of the tree is none): a bare
        # name resolves through it. One a CMakeLists line, whichever target
        # inherits it.
        for (g = 0; (t, "compileGroups/" g "/language") in v; g++)
          for (k = 0; (t, "compileGroups/" g "/includes/" k "/path") in v; k++) {
            ip = v[t, "compileGroups/" g "/includes/" k "/path"]
            if (index(ip, tree "/") == 1) ip = substr(ip, length(tree) + 2)
            else if (index(ip, treeP "/") == 1) ip = substr(ip, length(treeP) + 2)
            else continue
            print room " " roomof(ip) "\t" where(t, v[t, "compileGroups/" g "/includes/" k "/backtrace"]) \
                  "(includes from " ip "/)"
          }
      }
    }' "${files[@]}"
}

# The verdicts sorted, then split by kind (in the shell: each process
# started counts on a loaded machine).
line_hits="" above_hits=""
while IFS=$'\t' read -r kind where; do
  case $kind in
    L) line_hits+="$where"$'\n' ;;
    A) above_hits+="$where"$'\n' ;;
  esac
done < <({
  include_arrows
  model=$(code_model)
  if [ -n "$model" ]; then model_arrows "$model"; else cmake_arrows; fi
  graph_arrows | tee "$scratch/graph"
} | judge | sort -u)
report "a line's header included or library linked outside that line (a line includes and links only itself and the shared rooms; a shared room neither includes nor links a line):" \
  "${line_hits%$'\n'}"
report "a room includes or links a room above it:" "${above_hits%$'\n'}"

# The shared rooms' files that may name the lines, and what each may do:
#   records  define the records or choose the line by design: read every
#            line's record and test the device type;
#   switch   choose the line by design: test the device type, read no
#            line's record;
#   vc1, vc2, afe  a line's own unit kept in a lower room: read that line's
#            record only, test nothing.
# One entry a unit (its .h and .cpp alike); every other file of a shared
# room does neither.
declare -A may_name_lines=(
  # The records themselves and the table of each device type's places.
  [core/Globvar]=records          # the global records and LineGlobalsOf
  [core/Settings]=records         # the device types and the settings' defaults
  [core/DevDictGlobals]=records   # the dictionary's inputs in the lines' records
  [links/msg/PageLine]=records        # the pages' line records of VC2 and AFE
  [links/msg/LinkLine]=records        # each device type's link record
  # The places that choose the line by design.
  [links/Debugx]=records          # the facade: each Dev operation switches on the device type
  [core/forms/FormxMain]=switch   # the main form: the device selector and the switch of frames
  [core/forms/MainFrameShell]=switch  # the selector's name of the chosen line
  # The VC1 line's own units: its serial link and replies, its CiA 301
  # blocks, its firmware files, link, boot programs and window.
  [links/serial/sercom]=vc1 [links/serial/Vc1strdec]=vc1 [links/serial/Vc1CiA301Blocks]=vc1
  [flash/Vc1FlashFile]=vc1 [flash/Vc1FlashLink]=vc1 [flash/ShBoot]=vc1 [flash/forms/VC1FlashSH7047]=vc1
  # The VC2 line's own units: its builders and replies (what the AFE shares
  # of them takes the line as a ComxLine), its USB exchange and boot
  # loader (the AFE's share of them takes it from UsbLineOps and
  # LoaderLine), its Ethernet link and pages, its cam editor window.
  [links/msg/MessageRequests]=vc2 [links/msg/MessageReplies]=vc2 [links/usb/UsbExchange]=vc2 [links/usb/UsbBootFlash]=vc2
  [links/eth/Netcom]=vc2 [links/eth/Netutx]=vc2
  [links/forms/EthIpFrame]=vc2 [links/forms/Frm_EthernetSet]=vc2 [links/forms/Frm_IP_Drv_Set]=vc2
  [cam/Vc2camx]=vc2
  # The AFE line's own units: its builders, replies and USB exchange.
  [links/msg/Afecomxtx]=afe [links/msg/Afecomxrx]=afe [links/usb/Afeusbtxrx]=afe
)
shared=()
for room in core links pages scope print commissioning flash cam; do [ -d "$room" ] && shared+=("$room"); done
may=""
for unit in "${!may_name_lines[@]}"; do may+="$unit=${may_name_lines[$unit]} "; done
line_asks=""
if [ ${#shared[@]} -gt 0 ]; then
  line_asks=$(find "${shared[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) | sort | xargs -r awk -v may="$may" '
    BEGIN { n = split(may, kv, " "); for (i = 1; i <= n; i++) { split(kv[i], p, "="); cls[p[1]] = p[2] } }
    FNR == 1 { unit = FILENAME; sub(/\.(h|cpp)$/, "", unit); c = (unit in cls) ? cls[unit] : ""; incomment = 0 }
    # The code of a line: comments, string and character literals blanked.
    function code(line,   out, i, n, ch, j, q) {
      out = ""; n = length(line); i = 1
      while (i <= n) {
        if (incomment) {
          j = index(substr(line, i), "*/")
          if (j == 0) return out
          i += j + 1; incomment = 0; continue
        }
        ch = substr(line, i, 2)
        if (ch == "//") return out
        if (ch == "/*") { incomment = 1; i += 2; continue }
        ch = substr(line, i, 1)
        if (ch == "\"" || ch == "\047") {
          q = ch; j = i + 1
          while (j <= n && substr(line, j, 1) != q) j += (substr(line, j, 1) == "\\") ? 2 : 1
          out = out q q; i = j + 1; continue
        }
        out = out ch; i++
      }
      return out
    }
    {
      if (!incomment && index($0, "_VC") == 0 && index($0, "_AFE") == 0 && index($0, "evice") == 0 &&
          index($0, "Line") == 0 && index($0, "/*") == 0)
        next
      t = code($0)
      asks = 0
      # A read of a line global record: its own line`s in its own unit.
      r = t
      while (!asks && match(r, /(^|[^A-Za-z0-9_])_(VC1|VC2|AFE)\./)) {
        tok = substr(r, RSTART, RLENGTH); sub(/^[^_]/, "", tok)
        owner = tolower(substr(tok, 2, length(tok) - 2))
        if (c != "records" && c != owner) asks = 1
        r = substr(r, RSTART + RLENGTH)
      }
      # A line test: a device type compared with a line`s code (a number,
      # kDeviceVc1 ...) or switched on, a line`s code compared or a case of
      # it, a line record compared by its address.
      if (!asks && c != "records" && c != "switch") {
        dt = "([A-Za-z_][A-Za-z0-9_]*(\\.|->))*[A-Za-z_]*[Dd]evice[Tt]ype[A-Za-z0-9_]*(\\(\\))?"
        code_ = "([0-9]+|kDevice(Vc1|Vc2Usb|Vc2Ethernet|Afe))([^A-Za-z0-9_]|$)"
        op = "[ \t]*(==|!=|[ \t]<=?[ \t]|[ \t]>=?[ \t])[ \t]*"
        named = "kDevice(Vc1|Vc2Usb|Vc2Ethernet|Afe)"
        if (t ~ (dt op code_) || t ~ ("(^|[^A-Za-z0-9_])[0-9]+" op dt) || t ~ (named op) || t ~ (op named) ||
            t ~ /switch[ \t]*\([^)]*[Dd]evice[Tt]ype/ || t ~ ("case[ \t]+" named) ||
            t ~ /&[A-Za-z_][A-Za-z0-9_.>-]*[ \t]*[!=]=[ \t]*&k[A-Za-z0-9_]*Line([^A-Za-z0-9_]|$)/ ||
            t ~ /&k[A-Za-z0-9_]*Line[ \t]*[!=]=/)
          asks = 1
      }
      if (asks) print FILENAME ":" FNR ":" $0
    }')
fi
report "a shared room asks which line it serves (a device type tested, a line record compared, a line's global record read; the line gives its differences through its record, scripts/check-rooms.sh lists the files that may):" \
  "$line_asks"

report "pages/ names a line (the line supplies its differences through its record):" \
  "$(grep -rnE 'VC1|VC2|Vc1|Vc2|Afe|vc1/|vc2/|afe/|(^|[^A-Z])AFE' pages/ 2>/dev/null)"
# The VC2 frame's header reached from a VC2 page: by its name in an include
# of any spelling, and (given a built tree) among the headers the page's
# object read, which the graph's arrows name.
vc2_page_dirs=()
for d in vc2/pages vc2/fieldbus vc2/machine; do [ -d "$d" ] && vc2_page_dirs+=("$d"); done
frame_hits=""
if [ ${#vc2_page_dirs[@]} -gt 0 ]; then
  frame_hits=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]*/)?VC2FrmMain\.h[">]' \
                 "${vc2_page_dirs[@]}" --include='*.h' --include='*.cpp' 2>/dev/null)
  while IFS= read -r hit; do
    [ -n "$hit" ] && frame_hits+=${frame_hits:+$'\n'}$hit
  done < <(sed -nE 's#^vc2 vc2\t(vc2/(pages|fieldbus|machine)/[^ ]* includes vc2/main/VC2FrmMain\.h)$#\1#p' "$scratch/graph")
fi
report "a VC2 page includes the VC2 frame's header (a page reaches the frame through vc2/main/Vc2PageFrame.h):" \
  "$frame_hits"

strays=$(find vc2 vc1 afe -iname 'afe*' -o -iname 'vc1*' -o -iname 'vc2*' 2>/dev/null)
for line in vc2 vc1 afe; do
  report "a unit of another line under $line/:" \
    "$(while read -r f; do name=${f##*/}; [[ $f == $line/* && ${name,,} != "$line"* ]] && echo "$f"; done <<<"$strays")"
done
exit $bad
