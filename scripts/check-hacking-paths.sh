#!/usr/bin/env bash
# Every path HACKING.md names in backticks is in the tree.
# A token counts as a path when it holds a "/" and only the characters of a
# path (letters, digits, "_", "-", ".", "/", and "*" for a glob); it names a
# file or folder as written, or a file once an extension is added
# (`vc2/main/VC2FrmMain` for VC2FrmMain.h and .cpp).
# Usage: scripts/check-hacking-paths.sh [tree]   (exit 1 and the missing paths)
set -u
cd "${1:-$(dirname "$0")/..}" || exit 2
[ -f HACKING.md ] || { echo "no HACKING.md in $(pwd)"; exit 2; }

# Backticked spans may break across lines: read the file as one line.
text=$(<HACKING.md)
text=${text//$'\n'/ }

missing=""
while IFS= read -r span; do
  t=${span#\`}
  t=${t%\`}
  [[ $t == */* ]] || continue
  [[ $t =~ ^[A-Za-z0-9_.*-]+(/[A-Za-z0-9_.*-]+)*/?$ ]] || continue
  t=${t%/}
  if [[ $t == *'*'* ]]; then
    compgen -G "$t" >/dev/null && continue
    compgen -G "$t.*" >/dev/null && continue
  else
    [ -e "$t" ] && continue
    compgen -G "$t.*" >/dev/null && continue
  fi
  case $'\n'"$missing" in *$'\n'"$t"$'\n'*) continue ;; esac
  missing+="$t"$'\n'
done < <(grep -o '`[^`]*`' <<<"$text")

if [ -n "$missing" ]; then
  echo "HACKING.md names paths the tree does not have:"
  printf '%s' "$missing"
  exit 1
fi
exit 0
