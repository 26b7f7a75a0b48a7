#!/usr/bin/env bash
# The texts checker on small trees: a text said in two line folders (once
# written on one line, once split and joined; wide, UTF-16, UTF-32 or
# UTF-8, each prefix against itself and against another) fails with both
# files; the same text said once in a shared unit passes, while lists,
# comments and dashes repeated in both lines are not texts; a shared unit's
# text copied into a line fails unless the list of the tree's old copies
# names it, and a listed copy the tree lost fails too.
set -u
check="$1/scripts/check-texts.sh"
trees="$1/tests/texts"
fail=0

out=$(bash "$check" "$trees/twice")
rc=$?
if [ $rc -ne 1 ]; then echo "twice: exit $rc, expected 1"; fail=1; fi
for want in '"Al primo start" | "At the first start" | "Au premier démarrage" | "首次启动时"' \
  'vc1/pages/Caption.cpp:2' 'vc2/pages/Caption.cpp:2' \
  '"Power on" | "Power on" | "Mise sous tension" | "上电"' 'afe/model/Inputs.cpp:4' 'vc2/main/Inputs.cpp:2' \
  '"Power" | "Power" | "Puissance" | "上电"' 'vc2/main/Inputs.cpp:3' \
  '"Arresto" | "Stop" | "Arrêt" | "停止"' 'afe/model/Inputs.cpp:6' 'vc2/main/Inputs.cpp:6' \
  '"Avvio" | "Start" | "Démarrage" | "启动"' 'vc1/main/Start.cpp:1' 'vc2/main/Start.cpp:1'; do
  grep -qF -- "$want" <<<"$out" || { echo "twice: no line with $want"; fail=1; }
done
if grep -qE 'giri|Ad ogni' <<<"$out"; then echo "twice: a list or a text of one line reported"; fail=1; fi

out=$(bash "$check" "$trees/once")
rc=$?
if [ $rc -ne 0 ]; then printf 'once: exit %s, expected 0\n%s\n' "$rc" "$out"; fail=1; fi

# A text a shared unit says, copied into one line: refused with the shared
# unit and the line's copy, whatever other shared unit says it too.
text='"Al primo start" | "At the first start" | "Au premier démarrage" | "首次启动时"'
out=$(bash "$check" "$trees/copied")
rc=$?
if [ $rc -ne 1 ]; then printf 'copied: exit %s, expected 1\n%s\n' "$rc" "$out"; fail=1; fi
for want in 'a shared room says and a line says again' "$text" 'pages/PhasingTexts.h:3' 'vc2/pages/Caption.cpp:2'; do
  grep -qF -- "$want" <<<"$out" || { echo "copied: no line with $want"; printf '%s\n' "$out"; fail=1; }
done
if grep -qF 'afe/pages/Caption.cpp' <<<"$out"; then echo "copied: the text used by name reported"; fail=1; fi

# The copies the tree held when the rule came are listed and pass; an entry
# the tree no longer holds fails, so the list only shrinks.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$trees/copied/." "$work"
mkdir -p "$work/scripts"
printf '# listed\nvc2/pages/Caption.cpp\t%s\n' "$text" >"$work/scripts/check-texts-copies.txt"
out=$(bash "$check" "$work")
rc=$?
if [ $rc -ne 0 ]; then printf 'listed copy: exit %s, expected 0\n%s\n' "$rc" "$out"; fail=1; fi
printf 'afe/pages/Caption.cpp\t%s\n' "$text" >>"$work/scripts/check-texts-copies.txt"
out=$(bash "$check" "$work")
rc=$?
if [ $rc -ne 1 ]; then printf 'gone copy: exit %s, expected 1\n%s\n' "$rc" "$out"; fail=1; fi
grep -qF "afe/pages/Caption.cpp	$text" <<<"$out" || { echo "gone copy: the stale entry is not named"; printf '%s\n' "$out"; fail=1; }
exit $fail
