#!/usr/bin/env bash
# Every path HACKING.md names in backticks is in the tree, and so is every
# path a comment of a source file (.h, .cpp) names.
# A token counts as a path when it holds a "/" and only the characters of a
# path (letters, digits, "_", "-", ".", "/", and "*" for a glob); it names a
# file or folder as written, or a file once an extension is added
# (`vc2/main/VC2FrmMain` for VC2FrmMain.h and .cpp). In a comment, a token
# is a path only when it starts with a top-level folder of the tree
# ("vc2/main/Vc2Logic.h", not "I/O" or "On/Off"); string literals are not
# comments.
# Usage: scripts/check-hacking-paths.sh [tree]   (exit 1 and the missing paths)
set -u
cd "${1:-$(dirname "$0")/..}" || exit 2
[ -f HACKING.md ] || { echo "no HACKING.md in $(pwd)"; exit 2; }

# Backticked spans may break across lines: read the file as one line.
text=$(<HACKING.md)
text=${text//$'\n'/ }

# True when the tree holds the path as written, with an extension added, or
# (for a glob) any match.
in_tree() {
  local t=$1
  if [[ $t == *'*'* ]]; then
    compgen -G "$t" >/dev/null || compgen -G "$t.*" >/dev/null
  else
    [ -e "$t" ] || compgen -G "$t.*" >/dev/null
  fi
}

missing=""
while IFS= read -r span; do
  t=${span#\`}
  t=${t%\`}
  [[ $t == */* ]] || continue
  [[ $t =~ ^[A-Za-z0-9_.*-]+(/[A-Za-z0-9_.*-]+)*/?$ ]] || continue
  t=${t%/}
  in_tree "$t" && continue
  case $'\n'"$missing" in *$'\n'"$t"$'\n'*) continue ;; esac
  missing+="$t"$'\n'
done < <(grep -o '`[^`]*`' <<<"$text")

bad=0
if [ -n "$missing" ]; then
  echo "HACKING.md names paths the tree does not have:"
  printf '%s' "$missing"
  bad=1
fi

# Paths in the comments of the sources: "file:line<TAB>path" for each token
# that starts with a top-level folder (build folders aside). A folder below
# with a HACKING.md of its own is a tree of its own (the check's test trees)
# and is left out.
tops=""
for d in */; do
  d=${d%/}
  [[ $d == build* ]] || tops+="$d "
done
prune=(-path './build*')
while IFS= read -r own; do
  prune+=(-o -path "${own%/HACKING.md}")
done < <(find . -mindepth 2 -path './build*' -prune -o -name HACKING.md -print)
stale=""
while IFS=$'\t' read -r where t; do
  t=${t%/}
  in_tree "$t" || stale+="$where: $t"$'\n'
done < <(find . \( "${prune[@]}" \) -prune -o -type f \( -name '*.h' -o -name '*.cpp' \) -print | sed 's|^\./||' | sort |
  xargs -r awk -v tops="$tops" '
    # The path-like tokens of a comment text.
    function scan(text,   t, pre, parts) {
      while (match(text, /[A-Za-z0-9_.*-]+(\/[A-Za-z0-9_.*-]+)+\/?/)) {
        t = substr(text, RSTART, RLENGTH)
        pre = RSTART > 1 ? substr(text, RSTART - 1, 1) : ""
        text = substr(text, RSTART + RLENGTH)
        if (pre ~ /[A-Za-z0-9_:\/]/) continue
        sub(/[.-]+$/, "", t)
        split(t, parts, "/")
        if (parts[1] in top) print FILENAME ":" FNR "\t" t
      }
    }
    BEGIN { n = split(tops, a, " "); for (i = 1; i <= n; i++) top[a[i]] = 1 }
    FNR == 1 { incomment = 0 }
    {
      line = $0; len = length(line); i = 1; text = ""
      while (i <= len) {
        if (incomment) {
          p = index(substr(line, i), "*/")
          if (p == 0) { text = text " " substr(line, i); break }
          text = text " " substr(line, i, p - 1); i += p + 1; incomment = 0; continue
        }
        c = substr(line, i, 1); d = substr(line, i + 1, 1)
        if (c == "/" && d == "/") { text = text " " substr(line, i + 2); break }
        if (c == "/" && d == "*") { incomment = 1; i += 2; continue }
        if (c == "\"" || c == "\047") {
          j = i + 1
          while (j <= len) { e = substr(line, j, 1); if (e == "\\") { j += 2; continue } if (e == c) break; j++ }
          i = j + 1; continue
        }
        i++
      }
      if (text != "") scan(text)
    }'
)
if [ -n "$stale" ]; then
  echo "comments of the sources name paths the tree does not have:"
  printf '%s' "$stale"
  bad=1
fi
exit $bad
